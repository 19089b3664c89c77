#include "paar5.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(14)) {}
