// The main window with its real services, shown as the program shows it, until its first paint.
#include "QuitOnFirstPaint.h"

#include "generator/window/TForm4.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    kelvora::TForm4 window;
    new kelvora::bench::QuitOnFirstPaint(&window);
    window.show();
    return QApplication::exec();
}
