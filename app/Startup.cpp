#include "app/Startup.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Unit1/Unit1.h"
#include "Unit1/Unit1Layout.h"
#include "assets/Assets.h"
#include "forms/Accessible.h"
#include "forms/Application.h"
#include "forms/Font.h"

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
    forms::Report(QStringLiteral("неустранимая ошибка Qt: ") + cause.section(QLatin1Char('\n'), 0, 0));
    std::_Exit(1);
}

void ReleaseHeldMessages() {
    g_holding = false;
    for (const QString& message : std::exchange(g_held, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Memory short under a limit of ulimit -v: one line, not an abort from wherever it ran out.
// Written without allocating anything: there is no memory left to allocate.
[[noreturn]] void ExitWithoutMemory() {
    std::fputs("umnozhenie: Не хватает памяти: тренажёр закрывается.\n", stderr);
    std::_Exit(1);
}

}  // namespace

QSize MainWindowSize() { return {Form1Layout().ClientWidth, Form1Layout().ClientHeight}; }

bool ThreadsStart() {
    if (!AddressSpaceLimited()) return true;
    ShareOneHeap();
    // Qt waits for ever on a thread that did not start: the accessibility bridge on its D-Bus
    // thread, a large image drawn on its thread pools' threads. So as many threads as those may
    // want are started here at once.
    const int wanted = 2 * QThread::idealThreadCount() + 1;
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(wanted));
    try {
        while (int(threads.size()) < wanted) {
            threads.emplace_back([&] {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return done; });
            });
        }
    } catch (const std::system_error&) {
    }
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    released.notify_all();
    const int started = int(threads.size());
    for (std::thread& thread : threads) thread.join();
    if (started < wanted) {
        forms::Report(QStringLiteral("Не хватает памяти: из %1 потоков, нужных тренажёру, запускается %2.")
                          .arg(wanted)
                          .arg(started));
        return false;
    }
    return true;
}

void ExitOnFatalError() {
    g_otherMessages = qInstallMessageHandler(FatalToExit);
    std::set_new_handler(ExitWithoutMemory);
    // Qt reports memory it could not get by throwing std::bad_alloc, which nothing catches.
    std::set_terminate([] {
        try {
            if (const std::exception_ptr thrown = std::current_exception()) std::rethrow_exception(thrown);
        } catch (const std::bad_alloc&) {
            ExitWithoutMemory();
        } catch (...) {
        }
        std::abort();
    });
}

bool FontsReady() {
    // Qt lists fontconfig's generic families even with no font behind them; what it would draw a
    // font in then has no family at all. Asked of the problem line's font, which the window loads
    // anyway: Qt 5 takes some 12 million instructions to match the default font, which nothing draws.
    if (QFontInfo(forms::PixelFont("Times New Roman", 37, false)).family().isEmpty()) {
        forms::Report(QStringLiteral("Не найдено ни одного шрифта: текстов тренажёра не прочесть."));
        return false;
    }
    const QStringList missing = forms::MissingFreeFamilies();
    if (!missing.isEmpty()) {
        forms::Report((missing.size() == 1 ? QStringLiteral("Нет шрифта ") : QStringLiteral("Нет шрифтов ")) +
                      missing.join(QStringLiteral(", ")) +
                      QStringLiteral(": тексты тренажёра показаны другим шрифтом и могут не уместиться в "
                                     "свои рамки."));
    }
    return true;
}

void CreateMainWindow() {
    ReleaseHeldMessages();
    // The icon of every window of the program and of its taskbar entry.
    QApplication::setWindowIcon(assets::ApplicationIcon());
    // Lets the desktop match the running window to the installed entry and its icon.
    QApplication::setDesktopFileName(QStringLiteral(UMN_APP_ID));
    forms::InstallAccessibility();
    forms::Application->CreateForm(Form1);
}

}  // namespace startup
