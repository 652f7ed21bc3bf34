#pragma once

#include <QApplication>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "forms/KeyRoute.h"

namespace forms {

// The one application object: owns the Qt application and the forms, runs the event loop, and
// reports every fault that escapes an event handler.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Creates a form into reference, runs its creation handler and shows it if its layout says so.
    // The first form created is the main form: closing it ends Run().
    template <class T, class... Args>
    void CreateForm(T*& reference, Args&&... args) {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        reference = form.get();
        form->setWindowTitle(Title());
        forms_.push_back(std::move(form));
        reference->DoCreate();
    }

    int Run();

    // The executable's file name without its folder and from its first full stop on, every letter
    // after the first in lower case.
    QString Title() const;

    // Runs handler; a fault escaping it goes to OnException if set, else to the default error box.
    void Guard(const std::function<void()>& handler);
    void ShowException(const QString& message);

    std::function<void(const QString& message)> OnException;

private:
    TRoutedApplication qt_;
    std::vector<std::unique_ptr<QWidget>> forms_;
};

extern TApplication* Application;

// Runs an event handler the way every event of the program is run: guarded by the application
// object when there is one.
void RunHandler(const std::function<void()>& handler);

QString TitleFromExecutable(const QString& path);

// Tells the user what keeps the program from going on, or from looking as it should: one line on
// standard error, after the program's name.
void Report(const QString& line);

}  // namespace forms
