#include "generator/window/TForm4.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The name, not the display name: Qt appends a display name to every window title,
    // and the window's caption already says who it is. The error box reads it as its caption.
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));

    kelvora::TForm4 window;
    window.show();
    return QApplication::exec();
}
