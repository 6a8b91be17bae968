#pragma once

#include "generator/WindowServices.h"

#include <QString>

#include <functional>
#include <memory>

namespace kelvora {

class TForm2;
class TForm4;

// The program's two windows for one run: the main window, and the About window created
// hidden, which the header's title and icon show. On destruction the windows go first,
// then the banner references.
class ProgramWindows {
public:
    explicit ProgramWindows(WindowServices services);
    ~ProgramWindows();

    TForm4& MainWindow() { return *form4_; }
    TForm2& AboutWindow() { return *form2_; }

private:
    std::unique_ptr<TForm4> form4_;
    std::unique_ptr<TForm2> form2_;
};

// The services of the real program: the window's own dialogs and error box, and the
// banner browser on the web view plugin.
WindowServices ProgramServices();

// The application's title and desktop entry, and Qt's own texts in Polish; after the
// application object is made, before the windows.
void SetUpApplication();

// Opens what the command line named at start: a skin folder as "otwórz skórkę" does, a
// settings file as "wczytaj ustawienia" does.
void OpenAtStart(TForm4& window, const QString& path);

// What the start-up benchmark adds to the program's own start-up; the program adds nothing.
struct StartupHooks {
    // Changes the services before the windows are made.
    std::function<void(WindowServices&)> services;
    // Sees the windows before the main window is shown.
    std::function<void(ProgramWindows&)> windows;
};

// The whole program: start-up, the event loop until the main window is closed, and the
// shut-down; returns the program's exit status.
int RunProgram(int argc, char* argv[], const StartupHooks& hooks = {});

}  // namespace kelvora
