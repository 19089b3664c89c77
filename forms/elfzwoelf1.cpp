#include "elfzwoelf1.h"

Telfzwoelf* elfzwoelf = nullptr;

Telfzwoelf::Telfzwoelf(TComponent* owner)
    : RegistrationWindow(owner, RegistrationDesignFor(12)) {}
