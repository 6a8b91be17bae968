#include "app/ProgramWindows.h"

#include "about/Unit2.h"
#include "generator/banner/BannerReference.h"
#include "generator/banner/WebEngineBanner.h"
#include "generator/window/TForm4.h"

#include <QApplication>

namespace kelvora {

ProgramWindows::ProgramWindows(WindowServices services)
    : form4_(std::make_unique<TForm4>(std::move(services))), form2_(std::make_unique<TForm2>())
{
    QObject::connect(form4_.get(), &TForm4::aboutRequested, form2_.get(), &TForm2::ShowAbout);
}

ProgramWindows::~ProgramWindows()
{
    form2_.reset();
    form4_.reset();
    ReleaseBannerReferences();
}

WindowServices ProgramServices()
{
    WindowServices services;
    services.makeBanner = [](QWidget* parent, ErrorReporter& errors) -> std::unique_ptr<BannerView> {
        return std::make_unique<WebEngineBanner>(parent, errors);
    };
    return services;
}

int RunProgram(int argc, char* argv[])
{
    WebEngineBanner::PrepareApplication();
    QApplication application(argc, argv);
    // The name, not the display name: Qt appends a display name to every window title,
    // and the captions already say who they are. The error box reads it as its caption.
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvora-skin-generator"));

    ProgramWindows windows(ProgramServices());
    windows.MainWindow().show();
    return QApplication::exec();
}

}  // namespace kelvora
