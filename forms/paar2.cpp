#include "paar2.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(6)) {}
