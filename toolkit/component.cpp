// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/component.h"

#include <algorithm>

// Links owner and owned both ways: construction appends to the owner's list, destruction leaves
// it, and bulk destruction cuts the link before deleting.
TComponent::TComponent(TComponent* owner)
    : owner_(owner) {
    if (owner_)
        owner_->owned_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponentsSilently();
    if (owner_) {
        std::erase(owner_->owned_, this);
        owner_->OwnedRemoved(this);
    }
}

void TComponent::DestroyComponents() {
    // Tests the list afresh each round, since a component's destructor may delete siblings.
    while (!owned_.empty()) {
        TComponent* first = detachFirst();
        OwnedRemoved(first);
        delete first;
    }
}

void TComponent::DestroyComponentsSilently() {
    while (!owned_.empty())
        delete detachFirst();
}

TComponent* TComponent::detachFirst() {
    TComponent* first = owned_.front();
    // Without an owner, the destructor skips its own erase and OwnedRemoved call.
    first->owner_ = nullptr;
    owned_.erase(owned_.begin());
    return first;
}
