#pragma once

#include "registrationwindow.h"

// The registration window for 7 to 8 players.
class Tsiebenacht : public RegistrationWindow {
public:
    explicit Tsiebenacht(TComponent* owner);
};

extern Tsiebenacht* siebenacht;
