#pragma once

#include "registrationwindow.h"

// The registration window for 11 to 12 players.
class Telfzwoelf : public RegistrationWindow {
public:
    explicit Telfzwoelf(TComponent* owner);
};

extern Telfzwoelf* elfzwoelf;
