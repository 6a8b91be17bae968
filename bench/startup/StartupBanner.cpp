// The program's start-up with the real banner browser, up to the main window's first paint.
// The browser keeps loading in the background; the process then leaves at once, since the
// engine's shut-down is no part of the time until the user sees the window.
//   kelvora-startup-banner             ends at the first paint
//   kelvora-startup-banner --settle MS stays MS milliseconds longer, so the banner loads,
//                                      then prints the peak memory of its own process and
//                                      of the browser's helper processes, in kB
#include "app/ProgramWindows.h"
#include "generator/banner/WebEngineBanner.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// The peak resident size of a process, from its status file; 0 when it is gone.
long PeakKilobytes(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The processes started by pid, their own children included.
QStringList Descendants(const QString& pid)
{
    QStringList found;
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid, task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& child : children.readAll().split(' '))
            if (!child.trimmed().isEmpty())
                found << QString::fromUtf8(child.trimmed()) << Descendants(QString::fromUtf8(child.trimmed()));
    }
    return found;
}

void PrintPeakMemory()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    long helpers = 0;
    for (const QString& child : Descendants(self))
        helpers += PeakKilobytes(child);
    std::printf("own process peak RSS: %ld kB\nbrowser helper processes, sum of their peaks: %ld kB\n",
                PeakKilobytes(self), helpers);
    std::fflush(stdout);
}

// Acts once on the window's first paint.
class OnFirstPaint : public QObject {
public:
    OnFirstPaint(QObject* window, int settleMs) : QObject(window), settleMs_(settleMs)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted_)
            return false;
        painted_ = true;
        // Queued, so the paint under way still reaches the screen.
        QTimer::singleShot(settleMs_, this, [this] {
            if (settleMs_ > 0)
                PrintPeakMemory();
            std::_Exit(0);
        });
        return false;
    }

private:
    int settleMs_;
    bool painted_ = false;
};

}  // namespace

int main(int argc, char* argv[])
{
    const int settleMs = argc == 3 && QByteArray(argv[1]) == "--settle" ? std::atoi(argv[2]) : 0;
    kelvora::WebEngineBanner::PrepareApplication();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    kelvora::ProgramWindows windows(kelvora::ProgramServices());
    new OnFirstPaint(&windows.MainWindow(), settleMs);
    windows.MainWindow().show();
    return QApplication::exec();
}
