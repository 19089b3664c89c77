#include "fuenfzehnsechzehn1.h"

Tfuenfzehnsechzehn* fuenfzehnsechzehn = nullptr;

Tfuenfzehnsechzehn::Tfuenfzehnsechzehn(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(16)) {}
