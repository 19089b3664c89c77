#include "paar6.h"

TForm8* Form8 = nullptr;

TForm8::TForm8(TComponent* owner)
    : PairingWindow(owner, PairingDesignFor(16)) {}
