// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "forms/groupwindows.h"

#include <stdexcept>
#include <string>

#include "forms/dreivier1.h"
#include "forms/dreizehnvierzehn1.h"
#include "forms/elfzwoelf1.h"
#include "forms/fuenfsechs1.h"
#include "forms/fuenfzehnsechzehn1.h"
#include "forms/neunzehn1.h"
#include "forms/paar.h"
#include "forms/paar1.h"
#include "forms/paar2.h"
#include "forms/paar3.h"
#include "forms/paar4.h"
#include "forms/paar5.h"
#include "forms/paar6.h"
#include "forms/siebenacht1.h"

namespace {

// Maps a group size to the registration and pairing window classes that serve it. Both public
// functions find the table row through windowsFor and call the creator stored there, which runs
// NewForm for the concrete class and returns the result as a base pointer. An unsupported size
// throws before a window is created.
template <class F, class Base> Base* make(TComponent* owner) {
    return NewForm<F>(owner);
}

// The creators must match these pointer types exactly, hence make's Base parameter: a function
// returning Tdreivier* does not convert to one returning RegistrationWindow*.
struct GroupWindows {
    int groupSize;
    RegistrationWindow* (*registration)(TComponent* owner);
    PairingWindow* (*pairing)(TComponent* owner);
};

// clang-format off
const GroupWindows kGroupWindows[] = {
    {4,  make<Tdreivier, RegistrationWindow>,          make<TForm3, PairingWindow>},
    {6,  make<Tfuenfsechs, RegistrationWindow>,        make<TForm4, PairingWindow>},
    {8,  make<Tsiebenacht, RegistrationWindow>,        make<TForm5, PairingWindow>},
    {10, make<Tneunzehn, RegistrationWindow>,          make<TForm6, PairingWindow>},
    {12, make<Telfzwoelf, RegistrationWindow>,         make<TForm2, PairingWindow>},
    {14, make<Tdreizehnvierzehn, RegistrationWindow>,  make<TForm7, PairingWindow>},
    {16, make<Tfuenfzehnsechzehn, RegistrationWindow>, make<TForm8, PairingWindow>},
};
// clang-format on

const GroupWindows& windowsFor(int groupSize) {
    // Matches by size, so row order is free. Size 12 gives Telfzwoelf and TForm2.
    for (const GroupWindows& g : kGroupWindows)
        if (g.groupSize == groupSize)
            return g;
    // Odd sizes end here too: five players need size 6.
    throw std::invalid_argument("no windows for group size " + std::to_string(groupSize));
}

} // namespace

RegistrationWindow* NewRegistrationWindow(int groupSize, TComponent* owner) {
    return windowsFor(groupSize).registration(owner);
}

PairingWindow* NewPairingWindow(int groupSize, TComponent* owner) {
    return windowsFor(groupSize).pairing(owner);
}
