// The yardstick: the least a Qt Widgets program does to show a window of the same size with
// eight empty tabs, as many as the program has, until its first paint.
#include "FirstPaint.h"

#include <QApplication>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    QTabWidget window;
    for (int page = 1; page <= 8; ++page)
        window.addTab(new QWidget, QStringLiteral("Page %1").arg(page));
    window.setFixedSize(886, 594);
    new kelvora::bench::FirstPaint(&window, &kelvora::bench::FirstPaint::Report);
    window.show();
    return QApplication::exec();
}
