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

    // Destroys everything owned, one after the other in the order it was created.
    void DestroyComponents();

protected:
    // Told when a component it owns leaves, destroyed on its own or by its owner. It may be
    // partly destroyed already: compare its address, nothing more.
    virtual void OwnedRemoved(TComponent* /*component*/) {}

private:
    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

// An event handler: a member function bound to its object.
using TNotifyEvent = std::function<void()>;

template <class T> TNotifyEvent Bind(T* object, void (T::*handler)()) {
    return [object, handler] { (object->*handler)(); };
}
