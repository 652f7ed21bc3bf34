#include "app/Startup.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Unit1/Unit1.h"
#include "assets/Assets.h"
#include "forms/Application.h"

namespace startup {
namespace {

QtMessageHandler g_otherMessages = nullptr;
// While Qt starts, its warnings are held back: if it then gives up, the first of them is the cause
// and goes on the one line printed; once it is up, they are printed as usual.
bool g_holding = true;
QStringList g_held;

void FatalToExit(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_holding) {
            g_held << message;
        } else if (g_otherMessages != nullptr) {
            g_otherMessages(type, context, message);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(message));
        }
        return;
    }
    const QString cause = g_held.isEmpty() ? message : g_held.front();
    ReportFatal(QStringLiteral("неустранимая ошибка Qt: ") + cause.section(QLatin1Char('\n'), 0, 0));
    std::_Exit(1);
}

void ReleaseHeldMessages() {
    g_holding = false;
    for (const QString& message : std::exchange(g_held, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void ReportFatal(const QString& line) { std::fprintf(stderr, "umnozhenie: %s\n", line.toUtf8().constData()); }

void ExitOnFatalError() { g_otherMessages = qInstallMessageHandler(FatalToExit); }

void CreateMainWindow() {
    ReleaseHeldMessages();
    // The icon of every window of the program and of its taskbar entry.
    QApplication::setWindowIcon(assets::ApplicationIcon());
    // Lets the desktop match the running window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(UMN_APP_ID));
    forms::Application->CreateForm(Form1);
}

}  // namespace startup
