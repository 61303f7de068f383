// The main window's own path, offscreen: "Create painting" from the command to the
// views, the thumbnail, the size and the share labels drawn, beside the core painting
// alone with the same values and seeds; and a quick drag of a shape bar at 4800 x 4800,
// from the last change to the painting of its value on screen.
#include "files/AppFolders.h"
#include "window/MainForm.h"
#include "views/PaintingView.h"
#include "dialogs/ShellDialogs.h"

#include "session/PaintingTypes.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

namespace {

using namespace gridora;
using namespace gridora::shell;
using Clock = std::chrono::steady_clock;

// No dialog may open during a run: each question is answered "cancel" and an error
// ends the program with its text.
class NoDialogs : public ShellDialogs
{
public:
    QString askSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString askOpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool confirmOverwrite(QWidget*, const QString&) override { return false; }
    QColor askColour(QWidget*, const QColor&, const QString&) override { return {}; }
    void showError(QWidget*, const QString& message) override
    {
        std::fprintf(stderr, "unexpected error: %s\n", qPrintable(message));
        std::abort();
    }
    bool askYesNo(QWidget*, const QString&, const QString&) override { return false; }
};

// Each painting from its own seed, 1000, 1001, ...: the window and the core floor make
// the same paintings.
auto steadySeeds()
{
    return [next = 1000u]() mutable { return next++; };
}

// Records when the result view was last drawn: the moment a painting is on screen.
class PaintClock : public QObject
{
public:
    Clock::time_point last{};
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            last = Clock::now();
            ++paints;
        }
        return false;
    }
};

// A main window of 1400 x 900 in a folder of its own, shown and active, with the next
// painting's size set on the manual size spins (no side ratio).
struct Window
{
    QTemporaryDir folder;
    std::unique_ptr<TForm1> form;
    PaintClock resultPaints;

    // `depth` 0 keeps the start values; else the deepest setting (that depth, "Area" 1,
    // grid size 2).
    Window(int width, int height, int depth)
    {
        form = std::make_unique<TForm1>(AppFolders::under(folder.path().toStdString()), std::make_unique<NoDialogs>());
        form->setSeedSource(steadySeeds());
        form->resize(1400, 900);
        form->show();
        form->activateWindow();
        for (int i = 0; i < 100 && !(form->windowHandle() && form->windowHandle()->isExposed()); ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        child<QComboBox>("RatioCombo")->setCurrentIndex(0);
        child<QSpinBox>("HorSpin")->setValue(width);
        child<QSpinBox>("VerSpin")->setValue(height);
        if (depth > 0) {
            child<QAbstractButton>("SWAuto")->setChecked(false);
            child<QScrollBar>("IterBar")->setValue(depth);
            child<QScrollBar>("MinBar")->setValue(1);
            child<QScrollBar>("GridSize")->setValue(1);
        }
        form->findChild<PaintingView*>(QStringLiteral("ResultView"))->viewport()->installEventFilter(&resultPaints);
        QCoreApplication::processEvents();
    }

    template <class W> W* child(const char* name) const
    {
        W* widget = form->findChild<W*>(QString::fromLatin1(name));
        if (!widget) {
            std::fprintf(stderr, "no widget %s\n", name);
            std::abort();
        }
        return widget;
    }

    void createPainting() const
    {
        child<QAction>("CreatePainting")->trigger();
        QCoreApplication::processEvents();  // the labels and the thumbnail are drawn
    }
};

// Side 1200 for 1200 x 800, 4800 for 4800 x 4800.
Window& window(int side, int depth = 0)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Window>> windows;
    auto& made = windows[{side, depth}];
    if (!made)
        made = std::make_unique<Window>(side, side == 1200 ? 800 : side, depth);
    return *made;
}

// Args: side (see window()) and depth (0: the start values).
void WindowCreatePainting(benchmark::State& state)
{
    Window& w = window(int(state.range(0)), int(state.range(1)));
    for (auto _ : state)
        w.createPainting();
    const Painting& shown = w.form->painting();
    state.counters["areas"] = shown.AreaCount;
    state.SetLabel(std::to_string(shown.width) + " x " + std::to_string(shown.height));
}

// The floor: the same painting made by the core into a painting of its own, nothing shown.
void CorePainting(benchmark::State& state)
{
    const ControlValues values = window(int(state.range(0)), int(state.range(1))).form->readControls();
    RandomGenerator random;
    random.setSeedSource(steadySeeds());
    Painting painting;
    for (auto _ : state) {
        paintByType(painting, values, random, values.reseed());
        benchmark::DoNotOptimize(painting.WorkBitmap.row(0));
    }
    state.counters["areas"] = painting.AreaCount;
}

// Twenty changes of the "Area" bar delivered at 60 per second with automatic refresh on,
// as a quick drag sends them. The time is from the moment the last change was sent to
// the result view drawing the painting of its value.
void WindowDragShapeBar(benchmark::State& state)
{
    Window& w = window(4800);
    w.child<QAbstractButton>("SWAuto")->setChecked(true);
    auto* bar = w.child<QScrollBar>("MinBar");
    constexpr int Changes = 20;
    const auto spacing = std::chrono::microseconds(16667);
    const int first = bar->value();
    int paintings = 0;
    for (auto _ : state) {
        const int paintsBefore = w.resultPaints.paints;
        std::atomic<bool> sent{false};
        const Clock::time_point start = Clock::now();
        const Clock::time_point lastSent = start + (Changes - 1) * spacing;
        int finalValue = 0;
        std::thread sender([&] {
            for (int i = 0; i < Changes; ++i) {
                const int value = first + 1 + i;  // a drag to the right, one step a change
                if (i == Changes - 1)
                    finalValue = value;
                std::this_thread::sleep_until(start + i * spacing);
                QMetaObject::invokeMethod(bar, [bar, value] { bar->setValue(value); }, Qt::QueuedConnection);
            }
            sent = true;
        });
        while (!sent) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        sender.join();
        // The last change may still be queued, and its painting drawn only on a later pass
        // of the event loop: events are handled until the painting of the last value is
        // made and nothing has been drawn for 100 ms (10 s at most).
        const auto lastValuePainted = [&] {
            return w.form->paintingDocument().madeWith()->values.minBar == finalValue;
        };
        const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
        for (Clock::time_point quietSince = Clock::now();
             (!lastValuePainted() || Clock::now() - quietSince < std::chrono::milliseconds(100)) && Clock::now() < giveUp;) {
            const int paints = w.resultPaints.paints;
            QCoreApplication::processEvents();
            if (w.resultPaints.paints != paints)
                quietSince = Clock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (w.form->paintingDocument().madeWith()->values.minBar != finalValue) {
            state.SkipWithError("the painting on screen is not of the last value");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(w.resultPaints.last - lastSent).count());
        paintings += w.resultPaints.paints - paintsBefore;
        state.PauseTiming();
        bar->setValue(first);  // the next drag starts from the same place
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["paintings per drag"] =
        benchmark::Counter(paintings, benchmark::Counter::kAvgIterations);
}

BENCHMARK(CorePainting)->ArgNames({"side", "depth"})->Args({1200, 0})->Args({4800, 0})->Args({4800, 7})->Unit(benchmark::kMillisecond);
BENCHMARK(WindowCreatePainting)
    ->ArgNames({"side", "depth"})
    ->Args({1200, 0})
    ->Args({4800, 0})
    ->Args({4800, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(WindowDragShapeBar)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
