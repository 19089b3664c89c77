// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shell/clock.h"

#include <array>
#include <cwchar>

#include <QTimer>

#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace {

std::time_t systemNow() {
    return std::time(nullptr);
}

// The local static is set up on first use, starting with the system clock; returning a reference
// lets the two setters below replace it.
ClockSource& source() {
    static ClockSource now = systemNow;
    return now;
}

// Wide characters, so that the text arrives as meant in any locale: strftime gives the locale's
// own bytes (EUC-JP, say), which Qt would read as UTF-8.
QString format(const wchar_t* pattern, std::time_t t) {
    std::tm local = {};
    localtime_r(&t, &local);
    std::array<wchar_t, 128> buffer{};
    // wcsftime returns 0 if the text does not fit into the 128 characters, and the result is then
    // an empty string.
    const std::size_t n = std::wcsftime(buffer.data(), buffer.size(), pattern, &local);
    return QString::fromWCharArray(buffer.data(), qsizetype(n));
}

} // namespace

// Labels already filled keep their text until the next Fill or Tick. An empty function would throw
// when it is next called.
void SetClockSource(ClockSource s) {
    source() = std::move(s);
}
void ResetClockSource() {
    source() = systemNow;
}

QString ShortDateText(std::time_t t) {
    return format(L"%x", t);
}
QString LongTimeText(std::time_t t) {
    return format(L"%X", t);
}

ClockLabels::ClockLabels(TForm& form, const char* dateName, const char* timeName, int dateLeft,
                         int timeLeft, int top)
    : date_(new TLabel(form, QString::fromLatin1(dateName), {dateLeft, top}))
    , time_(new TLabel(form, QString::fromLatin1(timeName), {timeLeft, top}))
    , timer_(new TTimer(form, QStringLiteral("Timer1"))) {
    date_->SetAccessibleDescription(QStringLiteral("Datum"));
    time_->SetAccessibleDescription(QStringLiteral("Uhrzeit"));
}

ClockLabels::~ClockLabels() {
    // timer_ must still exist here. It does when a window's clock_ member is destroyed, as members
    // go before the TForm base.
    timer_->Timer()->stop();
    timer_->OnTimer = nullptr;
}

// In source()() the first call fetches the function, the second asks it for the time.
void ClockLabels::Fill() {
    date_->SetCaption(ShortDateText(source()()));
    time_->SetCaption(LongTimeText(source()()));
}

void ClockLabels::Tick() {
    time_->SetCaption(LongTimeText(source()()));
}
