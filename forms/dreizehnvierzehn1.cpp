#include "dreizehnvierzehn1.h"

Tdreizehnvierzehn* dreizehnvierzehn = nullptr;

Tdreizehnvierzehn::Tdreizehnvierzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(14)) {}
