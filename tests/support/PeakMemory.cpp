/*
 * Measures memory growth through Linux's /proc/self: the peak is reset, the resident size read as
 * the baseline, fn run and the new peak compared with it.
 */
#include "PeakMemory.h"

#include <QByteArray>
#include <QFile>

namespace {

qint64 statusKb(const QByteArray &field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

qint64 peakMemoryGrowthMb(const std::function<void()> &fn)
{
    // "5" resets the peak to the current resident size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
    refs.close();
    const qint64 before = statusKb("VmRSS");
    fn();
    // From 51200 kB before to a peak of 71680 kB gives 20480 / 1024 = 20 MB.
    return (statusKb("VmHWM") - before) / 1024;
}
