#include "paar4.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(10)) {}
