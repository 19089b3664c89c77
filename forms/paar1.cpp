#include "paar1.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(4)) {}
