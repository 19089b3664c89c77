// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ownership as the windows know it: an owner destroys what it owns when it is destroyed. This
// is our own relation, not Qt's parent: a window owned by another is still a top-level of its
// own on the desktop.

#include <functional>
#include <vector>

class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::vector<TComponent*>& Components() const { return owned_; }

    // Destroys everything owned, one after the other in the order it was created, each told to
    // OwnedRemoved first.
    void DestroyComponents();

protected:
    // Told when a component it owns leaves while this owner lives, destroyed on its own or by
    // DestroyComponents(). It may be partly destroyed already: compare its address, nothing
    // more. An owner is not told while it is destroyed itself: what it keeps of its components
    // goes with it, and a call from its destructor would not reach an override.
    virtual void OwnedRemoved(TComponent* /*component*/) {}

    // For a destructor that must destroy what it owns before its own members go: the same as
    // DestroyComponents(), with nothing told.
    void DestroyComponentsSilently();

private:
    // Takes the first component owned off the list, so that it does not tell this owner.
    TComponent* detachFirst();

    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

// An event handler: a member function bound to its object.
using TNotifyEvent = std::function<void()>;

template <class T> TNotifyEvent Bind(T* object, void (T::*handler)()) {
    return [object, handler] { (object->*handler)(); };
}
