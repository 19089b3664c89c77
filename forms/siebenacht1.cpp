#include "siebenacht1.h"

Tsiebenacht* siebenacht = nullptr;

Tsiebenacht::Tsiebenacht(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(8)) {}
