#include "neunzehn1.h"

Tneunzehn* neunzehn = nullptr;

Tneunzehn::Tneunzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(10)) {}
