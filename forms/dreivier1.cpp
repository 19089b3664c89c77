#include "dreivier1.h"

Tdreivier* dreivier = nullptr;

Tdreivier::Tdreivier(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(4)) {}
