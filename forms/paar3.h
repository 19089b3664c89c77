#pragma once

#include "pairingwindow.h"

// The pairing window for 7 to 8 players.
class TForm5 : public PairingWindow {
public:
    explicit TForm5(TComponent* owner);
};

extern TForm5* Form5;
