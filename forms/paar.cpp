#include "paar.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(12)) {}
