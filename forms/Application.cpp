#include "forms/Application.h"

#include <xcb/xcb.h>

#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace forms {

TApplication* Application = nullptr;

namespace {

// Qt ends the process with abort() when its platform cannot start; a plain message and a failure
// exit code serve a user better than a core dump.
void FatalToExit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    const QString firstLine = message.section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "%s\n", qPrintable(firstLine));
    std::_Exit(1);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) {
    const QtMessageHandler previous = qInstallMessageHandler(FatalToExit);
    qt_ = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    Application = this;
}

TApplication::~TApplication() {
    forms_.clear();
    Application = nullptr;
}

void TApplication::Initialize() {}

void TApplication::SetIcon(const QIcon& icon) { QApplication::setWindowIcon(icon); }

int TApplication::Run() { return QApplication::exec(); }

QString TApplication::Title() const { return TitleFromExecutable(QCoreApplication::applicationFilePath()); }

QString TitleFromExecutable(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

void TApplication::Guard(const std::function<void()>& handler) {
    QString message;
    try {
        handler();
        return;
    } catch (const std::exception& fault) {
        message = QString::fromUtf8(fault.what());
    } catch (...) {
        message = QStringLiteral("Неизвестная ошибка");
    }
    if (OnException) {
        OnException(message);
    } else {
        ShowException(message);
    }
}

void TApplication::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, Title(), message, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<std::string> PrepareDisplay() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (chosen.isEmpty() || chosen.startsWith("wayland")) qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) return std::nullopt;

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (!failed) return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "Нет дисплея: переменная DISPLAY не задана, окну тренажёра негде открыться.";
    return "Не удаётся подключиться к дисплею " + display.toStdString() + ": окну тренажёра негде открыться.";
}

}  // namespace forms
