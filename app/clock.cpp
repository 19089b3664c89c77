// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clock.h"

#include <array>

#include "controls.h"
#include "form.h"

namespace {

// Turns a time into the caption texts of a date label and a time label. Both captions read one
// replaceable source, pass through strftime and are decoded from the local 8-bit encoding. Fill
// sets both captions, while each timer tick renews only the time.
std::time_t systemNow() {
    return std::time(nullptr);
}

ClockSource& source() {
    // Built on first use, so a source set during another file's static initialisation is not
    // overwritten later.
    static ClockSource now = systemNow;
    return now;
}

std::string format(const char* pattern, std::time_t t) {
    std::tm local = {};
    localtime_r(&t, &local);
    std::array<char, 128> buffer{};
    // Returns 0 if the text and its terminator exceed 128 bytes; the result is then empty.
    const std::size_t n = std::strftime(buffer.data(), buffer.size(), pattern, &local);
    return std::string(buffer.data(), n);
}

QString text(const std::string& s) {
    return QString::fromLocal8Bit(s);
}

} // namespace

void SetClockSource(ClockSource s) {
    source() = std::move(s);
}
void ResetClockSource() {
    source() = systemNow;
}

std::string ShortDateText(std::time_t t) {
    return format("%x", t);
}
std::string LongTimeText(std::time_t t) {
    return format("%X", t);
}

ClockLabels::ClockLabels(TForm& form, const char* dateName, const char* timeName, int dateLeft,
                         int timeLeft, int top)
    : date_(new TLabel(form, QString::fromLatin1(dateName), {dateLeft, top}))
    , time_(new TLabel(form, QString::fromLatin1(timeName), {timeLeft, top}))
    , timer_(new TTimer(form, QStringLiteral("Timer1"))) {
    date_->SetAccessibleDescription(QStringLiteral("Datum"));
    time_->SetAccessibleDescription(QStringLiteral("Uhrzeit"));
    // The handler keeps a raw this, so the object must not move or die while the timer can fire.
    timer_->OnTimer = [this] { Tick(); };
}

void ClockLabels::Fill() {
    date_->SetCaption(text(ShortDateText(source()())));
    time_->SetCaption(text(LongTimeText(source()())));
}

void ClockLabels::Tick() {
    time_->SetCaption(text(LongTimeText(source()())));
}
