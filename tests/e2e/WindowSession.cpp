#include "WindowSession.h"

#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <utility>

#include "DecimalProduct.h"
#include "Unit1/Unit1.h"
#include "forms/Application.h"

namespace e2e {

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

bool ClickButton(XSession& x, QPoint origin, forms::TSpeedButton& button, int paceMs) {
    x.MovePointer(origin + button.mapTo(button.window(), button.rect().center()));
    if (paceMs > 0) QTest::qWait(paceMs);
    x.PressButton();
    const bool pressed = WaitUntil([&] { return button.isDown(); });
    x.ReleaseButton();
    if (!pressed) qWarning("the press did not reach %s", qPrintable(button.objectName()));
    return pressed && WaitUntil([&] { return !button.isDown(); });
}

bool TypeAnswer(XSession& x, QPoint origin, const QString& answer, int paceMs) {
    for (const QChar c : answer) {
        forms::TSpeedButton* button = c == QLatin1Char(',')
                                          ? Form1->SB_zpt
                                          : Form1->findChild<forms::TSpeedButton*>(QStringLiteral("SB") + c);
        if (button == nullptr || !ClickButton(x, origin, *button, paceMs)) return false;
    }
    return true;
}

int RunWithWindow(int argc, char** argv, const std::function<int(XSession& x)>& run,
                  std::unique_ptr<exercise::RandomSource> random) {
    std::unique_ptr<XSession> x;
    try {
        x = std::make_unique<XSession>();
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
    qputenv("DISPLAY", x->DisplayName().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    QTemporaryDir runtimeDir;
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());

    // The application goes before the server does.
    forms::TApplication application(argc, argv);
    forms::Application->CreateForm(Form1, std::move(random));
    return run(*x);
}

}  // namespace e2e
