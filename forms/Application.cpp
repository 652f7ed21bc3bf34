/*
 * Owns the Qt application and the forms, and puts one guard around event handlers: RunHandler
 * passes a handler to Guard, which turns an escaping exception into a message for OnException or
 * the default box. The global Application is set only while the object lives.
 */
#include "forms/Application.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "forms/QtVersion.h"

namespace forms {

TApplication* Application = nullptr;

namespace {

// Taking argc through here makes the preparation run before qt_ is constructed.
int& BeforeApplication(int& argc) {
    qt::PrepareApplication();
    return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : qt_(BeforeApplication(argc), argv) {
    Application = this;
}

TApplication::~TApplication() {
    // The forms go while Application is still set, so a handler run during their destruction is
    // still guarded.
    forms_.clear();
    Application = nullptr;
}

int TApplication::Run() { return QApplication::exec(); }

QString TApplication::Title() const { return TitleFromExecutable(QCoreApplication::applicationFilePath()); }

QString TitleFromExecutable(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Without a full stop indexOf gives -1, and left(-1) keeps the whole name; "ABC.x.exe" ends up
    // as "Abc".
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

void RunHandler(const std::function<void()>& handler) {
    if (!handler) return;
    if (Application != nullptr) {
        Application->Guard(handler);
    } else {
        handler();
    }
}

void Report(const QString& line) { std::fprintf(stderr, "umnozhenie: %s\n", line.toUtf8().constData()); }

}  // namespace forms
