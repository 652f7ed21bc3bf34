/*
 * Runs an end-to-end test in the same process as the form it drives: an XSession comes up, Qt is
 * pointed at it through the environment, the application and Form1 are built, and then the test
 * gets control. The helpers read labels and button states straight from Form1 but send input
 * through the X server, so they need both the form and a running event loop.
 */
#include "WindowSession.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>

#include "DecimalProduct.h"
#include "Unit1/Unit1.h"
#include "forms/Accessible.h"
#include "forms/Application.h"

namespace e2e {

// Labels "0,5" and "12 = " give the decimal "0,5" and the factor 12, and so do "12" and "0,5 = ".
// With a comma in both, toInt fails; with a comma in neither, the last check does.
std::optional<QString> ExpectedAnswer() {
    const QString first = Form1->L_pr1->Caption();
    QString second = Form1->L_pr2->Caption();
    if (!second.endsWith(QStringLiteral(" = "))) return std::nullopt;
    second.chop(3);
    const bool decimalFirst = first.contains(QLatin1Char(','));
    const QString& decimal = decimalFirst ? first : second;
    bool whole = false;
    const int factor = (decimalFirst ? second : first).toInt(&whole);
    if (!whole || !decimal.contains(QLatin1Char(','))) return std::nullopt;
    return QString::fromStdString(DecimalProduct(decimal.toStdString(), factor));
}

QPoint OnScreen(QPoint origin, QPoint inWindow) {
    return origin + (QPointF(inWindow) * Form1->devicePixelRatioF()).toPoint();
}

bool ClickButton(XSession& x, QPoint origin, forms::TSpeedButton& button, int paceMs) {
    x.MovePointer(OnScreen(origin, button.mapTo(button.window(), button.rect().center())));
    if (paceMs > 0) QTest::qWait(paceMs);
    x.PressButton();
    // The press reaches the button through this process's own event loop, which WaitUntil keeps
    // running. The release follows even when the press was not seen, so the server is not left
    // with a button held.
    const bool pressed = WaitUntil([&] { return button.isDown(); });
    x.ReleaseButton();
    if (!pressed) qWarning("the press did not reach %s", qPrintable(button.objectName()));
    return pressed && WaitUntil([&] { return !button.isDown(); });
}

bool TypeAnswer(XSession& x, QPoint origin, const QString& answer, int paceMs) {
    for (const QChar c : answer) {
        // The digit 7 looks up the child named "SB7". A character without a button ends the
        // typing, with those before it already clicked.
        forms::TSpeedButton* button = c == QLatin1Char(',')
                                          ? Form1->SB_zpt
                                          : Form1->findChild<forms::TSpeedButton*>(QStringLiteral("SB") + c);
        if (button == nullptr || !ClickButton(x, origin, *button, paceMs)) return false;
    }
    return true;
}

namespace {

// The value after the option name, taken out of argc and argv with the name; the default if the
// option is not there, null if it has no value.
const char* TakeOption(int& argc, char** argv, std::string_view name, const char* byDefault) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != name) continue;
        if (i + 1 >= argc) return nullptr;
        const char* value = argv[i + 1];
        // With argv {prog, --scale, 2, -v} and i = 1, "-v" and the null move down to index 1 and
        // argc drops from 4 to 2.
        std::copy(argv + i + 2, argv + argc + 1, argv + i);  // the terminating null too
        argc -= 2;
        return value;
    }
    return byDefault;
}

}  // namespace

int RunWithWindow(int& argc, char** argv, const std::function<int(XSession& x)>& run,
                  std::unique_ptr<exercise::RandomSource> random) {
    const char* screenOption = TakeOption(argc, argv, "--screen", "1024x768");
    const char* scaleOption = TakeOption(argc, argv, "--scale", "1");
    const QStringList sides = QString::fromLatin1(screenOption ? screenOption : "").split(QLatin1Char('x'));
    const QSize screen = sides.size() == 2 ? QSize(sides[0].toInt(), sides[1].toInt()) : QSize();
    bool scaleRead = false;
    const double scale = QByteArray(scaleOption ? scaleOption : "").toDouble(&scaleRead);
    // An option without its value was read as an empty string, which fails here too.
    if (screen.isEmpty() || !scaleRead || scale <= 0) {
        std::fprintf(stderr, "usage: %s [--screen WxH] [--scale F] [QtTest arguments]\n", argv[0]);
        return 2;
    }

    std::unique_ptr<XSession> x;
    try {
        x = std::make_unique<XSession>(screen);
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
    // Set before the application object exists, because Qt picks its platform, display and scale
    // while constructing it.
    qputenv("DISPLAY", x->DisplayName().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (scale != 1) qputenv("QT_SCALE_FACTOR", scaleOption);
    QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());

    // The application goes before the server does.
    forms::TApplication application(argc, argv);
    forms::InstallAccessibility();
    forms::Application->CreateForm(Form1, std::move(random));
    return run(*x);
}

}  // namespace e2e
