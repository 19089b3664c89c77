#include "paar3.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(8)) {}
