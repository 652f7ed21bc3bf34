// The trainer as app/main.cpp starts it, with two ways out that only this build has:
//   --first-frame   end right after the window's first frame (for counting instructions)
//   --clicks N      after the first frame, time N clicks on "Далее" and on "Проверка", each with the
//                   window repainted at once, and print the times

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "FirstFrame.h"
#include "Unit1/Unit1.h"
#include "app/Scale.h"
#include "app/Startup.h"
#include "forms/Application.h"

namespace {

void TimeClicks(const char* name, forms::TSpeedButton& button, int runs) {
    std::vector<double> handler, total;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        button.click();
        const qint64 clicked = timer.nsecsElapsed();
        // The whole window, synchronously: more than the event loop would repaint after a click.
        Form1->repaint();
        const qint64 painted = timer.nsecsElapsed();
        handler.push_back(double(clicked) / 1e6);
        total.push_back(double(painted) / 1e6);
    }
    const double first = total.front();
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> sorted = total;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "click %s runs=%d median_ms=%.3f p95_ms=%.3f max_ms=%.3f first_ms=%.3f handler_median_ms=%.3f\n",
        name, runs, median(total), sorted[std::size_t(double(sorted.size() - 1) * 0.95)], sorted.back(),
        first, median(handler));
}

}  // namespace

int main(int argc, char** argv) {
    bool firstFrame = false;
    int clicks = 0;
    if (argc >= 2 && std::strcmp(argv[1], "--first-frame") == 0) {
        firstFrame = true;
    } else if (argc >= 3 && std::strcmp(argv[1], "--clicks") == 0) {
        clicks = std::max(1, std::atoi(argv[2]));
    }

    startup::DropUnusableScaleFactors(startup::MainWindowSize());
    startup::PreferX11();
    std::optional<startup::DisplayCheck> display(std::in_place);
    if (!display->Ready()) return 1;
    display->ScaleByDesktop(startup::MainWindowSize());
    forms::TApplication application(argc, argv);
    display.reset();
    if (!startup::FontsReady() || !startup::ThreadsStart()) return 1;
    startup::CreateMainWindow();

    if (firstFrame) {
        bench::AfterFirstFrame(*Form1, bench::ExitNow);
    } else if (clicks > 0) {
        bench::AfterFirstFrame(*Form1, [clicks] {
            TimeClicks("Sbtn_dal", *Form1->Sbtn_dal, clicks);
            TimeClicks("SpeedButton1", *Form1->SpeedButton1, clicks);
            bench::ExitNow();
        });
    }
    return forms::Application->Run();
}
