#pragma once

// What a start-up program of the benchmark records about itself: the time from its own
// process start, as the kernel keeps it, to its window's first paint, the processor time it
// used until then, and its peak memory at that moment. It prints one line of JSON and leaves at once, without any
// shut-down, since the user does not wait for that.

#include <QByteArray>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace kelvora::bench {

inline double SecondsOf(clockid_t clock)
{
    timespec now {};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The process's start on the boot-time clock, from field 22 of /proc/self/stat, in the
// kernel's clock ticks (10 ms on most machines).
inline double ProcessStartSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // The command name in brackets may hold blanks; the fields after it start with the 3rd.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19].toDouble() / double(sysconf(_SC_CLK_TCK)) : 0;
}

// The processor time this process has used so far, user and system, in seconds.
inline double ProcessorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The peak resident size of this process so far, in kB.
inline long PeakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Records the first paint of window; then finish is called with the fields recorded (a
// JSON object's members), and prints them and ends the program when it returns true.
class FirstPaint : public QObject {
public:
    using Finish = std::function<void(std::string fields)>;

    FirstPaint(QObject* window, Finish finish) : QObject(window), finish_(std::move(finish))
    {
        window->installEventFilter(this);
    }

    // Prints fields as one JSON line and ends the program at once.
    [[noreturn]] static void Report(const std::string& fields)
    {
        std::printf("{%s}\n", fields.c_str());
        std::fflush(stdout);
        std::_Exit(0);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || painted_)
            return false;
        painted_ = true;
        // Queued, so the paint under way has reached the screen when the time is taken.
        QTimer::singleShot(0, this, [this] {
            const double boot = SecondsOf(CLOCK_BOOTTIME);
            const double monotonic = SecondsOf(CLOCK_MONOTONIC);
            char fields[200];
            std::snprintf(fields, sizeof fields,
                          "\"paint_ms\": %.1f, \"paint_monotonic\": %.6f, \"cpu_ms\": %.1f, \"rss_kb\": %ld",
                          (boot - ProcessStartSeconds()) * 1000, monotonic, ProcessorSeconds() * 1000, PeakKilobytes());
            finish_(fields);
        });
        return false;
    }

private:
    Finish finish_;
    bool painted_ = false;
};

}  // namespace kelvora::bench
