// SPDX-FileCopyrightText: 2026 Tavorin-Entwickler <tavorin@example.org>
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Interaction benchmark: how long the 16-player tournament's two presses take in-process, and
// what one round of the schedule costs. Run by hand, never by CTest; the goals are reported,
// never failed.
//
//   build/dev/bench/interaction [Google Benchmark options]
//
// Defaults: 20 repetitions, aggregates only (mean, median, stddev, cv, iqr); later options
// override them. A repetition's figure is the mean over its presses (at least 0.1 s of timed
// presses for the window cases); median and interquartile range are over the repetitions.
// The window cases time by hand, so their names end in /manual_time, e.g.
// --benchmark_filter='RoundPress16/'. The program's own start-up runs first, on the offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
//
// Cases:
//   RoundPress16       a mouse click (press and release events) on a round button of the
//                      16-player pairing window, until its handler has set the heading and all
//                      16 board fields. Includes Qt's own repaints of the pressed button.
//   RoundPress16Click  the same press as TButton::Click() makes it: the clicked signal and the
//                      window's handler alone.
//   RoundPress16Paint  the mouse click, and on until the window has repainted.
//   SetTextFloor16     the floor under the press: a plain window of 16 plain QLineEdits, all 16
//                      texts set to the next round's names, made beforehand; Latin names
//                      unshaped, as in the program's windows.
//   Confirm16Visible   a mouse click on "Namen bestätigen" with 16 names, until the click
//                      returns: the pairing window exists with all its widgets, is polished,
//                      filled, and isVisible().
//   Confirm16Painted   the same, and on until the pairing window is exposed and its first frame
//                      painted (its last widget, "Beenden", has had its paint event).
//   Confirm16First     one confirm of the first pairing window of the process: the press a user
//                      makes once per run, with Qt's caches for a new window still cold. A
//                      single sample; run the process again for more.
//   BergerSchedule     one round of the schedule: args are the group size and the round.

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "bench/players.h"
#include "core/berger.h"
#include "core/nameslots.h"
#include "forms/auswahl1.h"
#include "forms/pairingwindow.h"
#include "forms/registrationwindow.h"
#include "shell/halt.h"
#include "tests/gui/guitest.h"
#include "tests/gui/walk.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"

namespace {

using guitest::onlyOwned;

using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 16;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Until done() holds, dispatching events the whole time; false if it took longer than a
// window system could excuse.
template <class Done> bool spinUntil(Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

bool exposed(QWidget* window) {
    return window && window->windowHandle() && window->windowHandle()->isExposed();
}

// Whatever the last step left queued (repaints, deferred deletes, clock ticks) is done before
// the next timed step begins.
void drain() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

bool showSettled(TForm& form) {
    if (!form.Visible())
        form.Show();
    const bool ok = spinUntil([&] { return exposed(form.Widget()); });
    drain();
    return ok;
}

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget)
        : widget_(widget) {
        widget->installEventFilter(this);
    }
    ~PaintCounter() override {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

void click(TButton* button) {
    QTest::mouseClick(button->Widget(), Qt::LeftButton);
}

// The 16-player registration window as the program reaches it: the selection window shown,
// its last range button pressed, the names in.
RegistrationWindow* openRegistration16() {
    if (!showSettled(*Auswahl))
        return nullptr;
    RegistrationWindow* r = guitest::openRange(kPlayers, guitest::Press::Mouse);
    if (!r || !showSettled(*r) || !guitest::fillNames(*r, PlayerName))
        return nullptr;
    return r;
}

// One per process: the selection window opens it only once.
RegistrationWindow* registration16() {
    static RegistrationWindow* const registration = openRegistration16();
    return registration;
}

// Back to the state before a confirm: no pairing window, the registration window shown with
// its 16 names (a confirm leaves them as typed).
bool freshRegistration(RegistrationWindow& r) {
    delete onlyOwned<PairingWindow>(r);
    return showSettled(r) && !onlyOwned<PairingWindow>(r) &&
           r.NameField(kPlayers)->Text() == PlayerName(kPlayers);
}

PairingWindow* pairing16() {
    RegistrationWindow* r = registration16();
    if (!r)
        return nullptr;
    if (auto* p = onlyOwned<PairingWindow>(*r))
        return p;
    if (!freshRegistration(*r))
        return nullptr;
    click(r->Button(1));
    auto* p = onlyOwned<PairingWindow>(*r);
    return p && showSettled(*p) ? p : nullptr;
}

// What the pairing window must show for a round, from the names typed.
bool showsRound(const PairingWindow& p, int round) {
    if (p.Heading()->Caption() != QStringLiteral("%1. Runde").arg(round))
        return false;
    const std::vector<Board> boards = BergerSchedule(kPlayers, round);
    for (std::size_t b = 0; b < boards.size(); ++b) {
        const int field = 2 * int(b) + 1;
        if (p.BoardField(field)->Text() != PlayerName(boards[b].White) ||
            p.BoardField(field + 1)->Text() != PlayerName(boards[b].Black))
            return false;
    }
    return true;
}

int shownRound(const PairingWindow& p) {
    return p.Heading()->Caption().section(QLatin1Char('.'), 0, 0).toInt();
}

enum class Press { Mouse, Click, MouseUntilPainted };

template <Press press> void RoundPress(benchmark::State& state) {
    PairingWindow* p = pairing16();
    if (!p) {
        state.SkipWithError("no 16-player pairing window");
        return;
    }
    PaintCounter painted(p->Heading()->Widget());
    int round = shownRound(*p);
    for (auto _ : state) {
        // Every press shows another round than the one shown, so the heading and the fields
        // really change (Qt skips a text that stays the same).
        round = round % (kPlayers - 1) + 1;
        const int paintsBefore = painted.count();
        const auto start = Clock::now();
        if constexpr (press == Press::Click)
            p->Button(round)->Click();
        else
            click(p->Button(round));
        if (press == Press::MouseUntilPainted &&
            !spinUntil([&] { return painted.count() > paintsBefore; })) {
            state.SkipWithError("the pairing window did not repaint");
            return;
        }
        state.SetIterationTime(secondsSince(start));
        // The user's next press comes after the repaint, whether it was timed or not.
        drain();
    }
    if (!showsRound(*p, round))
        state.SkipWithError("the pairing window does not show the round pressed");
}

void SetTextFloor(benchmark::State& state) {
    QWidget window;
    QFont font = window.font();
    font.setStyleStrategy(QFont::PreferNoShaping);
    window.setFont(font);
    std::vector<QLineEdit*> fields;
    for (int k = 1; k <= kPlayers; ++k) {
        auto* field = new QLineEdit(&window);
        const int board = (k + 1) / 2;
        field->setGeometry(k % 2 == 1 ? 8 : 136, 8 + 24 * (board - 1), 121, 21);
        fields.push_back(field);
    }
    window.resize(536, 385);
    window.show();
    if (!spinUntil([&] { return exposed(&window); })) {
        state.SkipWithError("the floor window was not shown");
        return;
    }
    drain();
    int round = 1;
    for (auto _ : state) {
        round = round % (kPlayers - 1) + 1;
        QStringList texts;
        for (const Board& board : BergerSchedule(kPlayers, round))
            texts << PlayerName(board.White) << PlayerName(board.Black);
        const auto start = Clock::now();
        for (int k = 0; k < kPlayers; ++k)
            fields[std::size_t(k)]->setText(texts[k]);
        state.SetIterationTime(secondsSince(start));
        drain();
    }
}

enum class Shown { Visible, Painted };

// One confirm from a fresh state; the seconds it took, or a negative value on failure.
double timedConfirm(RegistrationWindow& r, Shown shown) {
    const auto start = Clock::now();
    click(r.Button(1));
    PairingWindow* p = onlyOwned<PairingWindow>(r);
    if (p && shown == Shown::Painted) {
        // Nothing paints before the event loop runs, so the counter misses no paint.
        PaintCounter lastWidget(p->Button(kPlayers)->Widget());
        if (!spinUntil([&] { return exposed(p->Widget()) && lastWidget.count() > 0; }))
            return -1;
    }
    const double seconds = secondsSince(start);
    return p && p->Visible() && !r.Visible() && showsRound(*p, 1) ? seconds : -1;
}

template <Shown shown> void Confirm(benchmark::State& state) {
    RegistrationWindow* r = registration16();
    if (!r) {
        state.SkipWithError("no 16-player registration window");
        return;
    }
    for (auto _ : state) {
        if (!freshRegistration(*r)) {
            state.SkipWithError("the registration window could not be reset");
            return;
        }
        const double seconds = timedConfirm(*r, shown);
        if (seconds < 0) {
            state.SkipWithError("the pairing window was not shown");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void ConfirmFirst(benchmark::State& state) {
    RegistrationWindow* r = registration16();
    if (!r || onlyOwned<PairingWindow>(*r)) {
        state.SkipWithError("needs a process without a pairing window yet");
        return;
    }
    for (auto _ : state) {
        const double seconds = timedConfirm(*r, Shown::Visible);
        if (seconds < 0) {
            state.SkipWithError("the pairing window was not shown");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void Schedule(benchmark::State& state) {
    const int n = int(state.range(0));
    const int round = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(BergerSchedule(n, round));
}

// Third minus first quartile, linearly interpolated between the sorted samples.
double InterquartileRange(const std::vector<double>& samples) {
    if (samples.empty())
        return 0;
    std::vector<double> v = samples;
    std::sort(v.begin(), v.end());
    const auto quartile = [&v](double q) {
        const double at = q * double(v.size() - 1);
        const auto below = std::size_t(at);
        const std::size_t above = std::min(below + 1, v.size() - 1);
        return v[below] + (at - double(below)) * (v[above] - v[below]);
    };
    return quartile(0.75) - quartile(0.25);
}

// Benchmark 1.8 renamed a failed run's error_occurred/error_message to skipped/skip_message.
template <typename R> bool RunFailed(const R& run, std::string& why) {
    if constexpr (requires { run.skip_message; }) {
        why = run.skip_message;
        return bool(run.skipped);
    } else {
        why = run.error_message;
        return run.error_occurred;
    }
}

// The console output, followed by each case's median and interquartile range next to its goal.
class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(std::map<std::string, double> goals)
        : ConsoleReporter(OO_None)
        , goals_(std::move(goals)) {}

    bool failed() const { return failed_; }

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            Figure& figure = figureOf(run);
            figure.unit = benchmark::GetTimeUnitString(run.time_unit);
            if (std::string why; RunFailed(run, why)) {
                failed_ = true;
                figure.error = why;
            } else if (run.run_type == Run::RT_Iteration) {
                figure.single = run.GetAdjustedRealTime();
                ++figure.samples;
            } else if (run.aggregate_name == "median") {
                figure.median = run.GetAdjustedRealTime();
            } else if (run.aggregate_name == "iqr") {
                figure.iqr = run.GetAdjustedRealTime();
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fflush(out);
        std::fprintf(out, "\nMedian (interquartile range) against the goals:\n");
        for (const Figure& f : figures_) {
            std::fprintf(out, "  %-28s ", f.name.c_str());
            if (!f.error.empty()) {
                std::fprintf(out, "failed: %s\n", f.error.c_str());
                continue;
            }
            const bool aggregated = f.median >= 0;
            const double value = aggregated ? f.median : f.single;
            if (aggregated)
                std::fprintf(out, "%10.3f %-2s (IQR %.3f)", value, f.unit.c_str(), f.iqr);
            else
                std::fprintf(out, "%10.3f %-2s (%d sample%s)", value, f.unit.c_str(), f.samples,
                             f.samples == 1 ? "" : "s");
            const auto goal = goals_.find(f.function);
            if (goal == goals_.end()) {
                std::fprintf(out, "   no goal\n");
                continue;
            }
            const double goalInUnit = goal->second * toSeconds(f.unit);
            std::fprintf(out, "   goal < %g %s: %s\n", goalInUnit, f.unit.c_str(),
                         value < goalInUnit ? "met" : "MISSED");
        }
        std::fflush(out);
    }

private:
    struct Figure {
        std::string name; // the case and its arguments
        std::string function;
        std::string unit;
        std::string error;
        double median = -1;
        double iqr = 0;
        double single = 0;
        int samples = 0;
    };

    // In the order the cases ran.
    Figure& figureOf(const Run& run) {
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty())
            name += "/" + run.run_name.args;
        for (Figure& f : figures_)
            if (f.name == name)
                return f;
        Figure& f = figures_.emplace_back();
        f.name = name;
        f.function = run.run_name.function_name;
        return f;
    }

    // Units per second.
    static double toSeconds(const std::string& unit) {
        if (unit == "ns")
            return 1e9;
        if (unit == "us")
            return 1e6;
        if (unit == "ms")
            return 1e3;
        return 1;
    }

    std::map<std::string, double> goals_;
    std::vector<Figure> figures_;
    bool failed_ = false;
};

} // namespace

namespace {

// The window cases, timed by hand: each time is taken from the press to the state the case
// waits for, and whatever follows (resetting, repainting) is left out.
struct WindowCase {
    const char* name;
    void (*run)(benchmark::State&);
    benchmark::TimeUnit unit;
    double goal; // seconds; 0: none
    bool once;   // a single sample: what a process does once, with Qt's caches still cold
};

using benchmark::kMicrosecond;
using benchmark::kMillisecond;

// clang-format off
const WindowCase kWindowCases[] = {
    // name               run                                   unit          goal   once
    // First: it needs a process that has shown no pairing window.
    {"Confirm16First",    ConfirmFirst,                         kMillisecond, 5e-3,  true},
    {"RoundPress16",      RoundPress<Press::Mouse>,             kMicrosecond, 50e-6, false},
    {"RoundPress16Click", RoundPress<Press::Click>,             kMicrosecond, 50e-6, false},
    {"RoundPress16Paint", RoundPress<Press::MouseUntilPainted>, kMicrosecond, 0,     false},
    {"SetTextFloor16",    SetTextFloor,                         kMicrosecond, 0,     false},
    {"Confirm16Visible",  Confirm<Shown::Visible>,              kMillisecond, 5e-3,  false},
    {"Confirm16Painted",  Confirm<Shown::Painted>,              kMillisecond, 5e-3,  false},
};
// clang-format on

// The benchmarks, run once the program's windows exist and before its event loop; the halt
// ends the process.
void runBenchmarks() {
    // Timed seconds per repetition of a window case: each timed press costs several times its
    // time again in resetting and repainting, and some hundred presses per repetition suffice.
    constexpr double kGuiSeconds = 0.1;
    std::map<std::string, double> goals;
    for (const WindowCase& c : kWindowCases) {
        benchmark::internal::Benchmark* b =
            benchmark::RegisterBenchmark(c.name, c.run)->UseManualTime()->Unit(c.unit);
        if (c.once)
            b->Iterations(1)->Repetitions(1);
        else
            b->MinTime(kGuiSeconds)->ComputeStatistics("iqr", InterquartileRange);
        if (c.goal > 0)
            goals[c.name] = c.goal;
    }
    // Every round costs the same (a closed form over N/2 boards); 16 players is the most boards.
    benchmark::RegisterBenchmark("BergerSchedule", Schedule)
        ->ArgNames({"n", "round"})
        ->Args({4, 1})
        ->Args({16, 1})
        ->Args({16, 8})
        ->Args({16, 15})
        ->Unit(benchmark::kNanosecond)
        ->ComputeStatistics("iqr", InterquartileRange);

    GoalReporter reporter(goals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failed()) {
        Application->DestroyComponents();
        std::exit(1);
    }
    ProgramHalt();
}

} // namespace

int main(int argc, char** argv) {
    // Defaults first, so that the caller's options win.
    std::vector<char*> args{argv[0]};
    static char repetitions[] = "--benchmark_repetitions=20";
    static char aggregatesOnly[] = "--benchmark_display_aggregates_only=true";
    args.push_back(repetitions);
    args.push_back(aggregatesOnly);
    args.insert(args.end(), argv + 1, argv + argc);
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;

    // The program's own start-up, where no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RunProgram(runBenchmarks);
}
