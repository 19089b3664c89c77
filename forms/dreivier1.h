#pragma once

#include "registrationwindow.h"

// The registration window for 3 to 4 players.
class Tdreivier : public RegistrationWindow {
public:
    explicit Tdreivier(TComponent* owner);
};

extern Tdreivier* dreivier;
