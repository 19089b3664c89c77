// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The date and time labels: the date once when a window is created, the time then and on
// every tick of the window's one-second timer. Formats follow the user's LC_TIME: the short
// date (%x) and the long time (%X).

#include <QString>

#include <ctime>
#include <functional>

class TForm;
class TLabel;
class TTimer;

// Where "now" comes from; tests replace it to stand at midnight without waiting.
using ClockSource = std::function<std::time_t()>;
void SetClockSource(ClockSource source);
void ResetClockSource();

QString ShortDateText(std::time_t t);
QString LongTimeText(std::time_t t);

// One window's clock: its two labels and its timer, whose handler (the window's Timer1Timer)
// calls Tick(). Filling reads the clock twice, date first.
class ClockLabels {
public:
    ClockLabels(TForm& form, const char* dateName, const char* timeName, int dateLeft, int timeLeft,
                int top);
    // The timer belongs to the window and outlives these labels, so it is stopped and unbound.
    ~ClockLabels();
    ClockLabels(const ClockLabels&) = delete;
    ClockLabels& operator=(const ClockLabels&) = delete;

    void Fill(); // from the window's creation handler
    void Tick();

    TLabel* Date() const { return date_; }
    TLabel* Time() const { return time_; }
    TTimer* Timer() const { return timer_; }

private:
    TLabel* date_;
    TLabel* time_;
    TTimer* timer_;
};
