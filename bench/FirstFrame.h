#pragma once

#include <QWidget>
#include <functional>

namespace bench {

// Runs then() from the event loop right after window has painted its first frame and handed it
// to the platform: the paint and the flush happen in one event, so a call queued from the window's
// first paint event comes after both.
void AfterFirstFrame(QWidget& window, std::function<void()> then);

// Ends the process at once, with no teardown, so that an instruction count stops at the frame.
[[noreturn]] void ExitNow();

}  // namespace bench
