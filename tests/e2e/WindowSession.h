#pragma once

#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "XSession.h"
#include "exercise/RandomSource.h"

namespace forms {
class TSpeedButton;
}

// For end-to-end tests with the trainer's window, Form1, in the test's own process.
namespace e2e {

// The product the window's problem asks for, from its two labels in whichever order they hold the
// decimal and the factor; null if they do not read as a problem.
std::optional<QString> ExpectedAnswer();

// A point of the window in its own pixels on the screen, where the window's top-left corner is at
// origin: at a scale other than 1 the window's pixels are not the screen's.
QPoint OnScreen(QPoint origin, QPoint inWindow);

// A click with the pointer on the button (origin: the window's top-left corner on the screen),
// returning once the button has handled it: drawn pressed while held, released only after its
// handler ran. paceMs: a pause between moving there and pressing.
[[nodiscard]] bool ClickButton(XSession& x, QPoint origin, forms::TSpeedButton& button, int paceMs = 0);
// Clicks the keypad's digits and comma.
[[nodiscard]] bool TypeAnswer(XSession& x, QPoint origin, const QString& answer, int paceMs = 0);

// The whole of such a test's main(): a private server, the program's application object and its
// window on it, drawing from random if given (else from the clock, as the program does), then run.
// Two arguments of its own it takes out of argc and argv before run sees them: --screen WxH, the
// server's screen (default 1024x768), and --scale F, the program's scale as QT_SCALE_FACTOR gives it
// (default 1).
int RunWithWindow(int& argc, char** argv, const std::function<int(XSession& x)>& run,
                  std::unique_ptr<exercise::RandomSource> random = nullptr);

}  // namespace e2e
