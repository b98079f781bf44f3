/*
 * Runs a step several times and reduces its wall time, processor time and memory to medians.
 * measure() drives the rest: it trims the heap, takes a baseline, resets the peak and runs the
 * step, then reads the clocks before the memory. The memory figures come from /proc/self/status,
 * so they cover the whole process.
 */
#include "measure.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <ctime>
#include <malloc.h>
#include <vector>

namespace bench {

namespace {

// `field` includes its colon. The kB figure is divided by 1024: "VmRSS: 20480 kB" gives 20. An
// unreadable file or absent field gives 0.
double statusMb(QByteArrayView field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

} // namespace

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double residentMb()
{
    return statusMb("VmRSS:");
}

double peakMb()
{
    return statusMb("VmHWM:");
}

void resetPeak()
{
    // Writing 5 sets VmHWM back to the present VmRSS; otherwise an earlier repetition's higher
    // peak would be read again.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void returnFreeMemory()
{
    malloc_trim(0);
}

// `repetitions` must be at least 1: front() and median() need an element.
Reading measure(int repetitions, const Step &step)
{
    std::vector<double> times, cpuTimes, peaks, held;
    for (int i = 0; i < repetitions; ++i) {
        if (step.prepare)
            step.prepare();
        returnFreeMemory();
        const double before = residentMb();
        resetPeak();
        QElapsedTimer timer;
        const double cpuStart = processorMs();
        timer.start();
        step.run();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpuTimes.push_back(processorMs() - cpuStart);
        peaks.push_back(std::max(0.0, peakMb() - before));
        // Pages the step freed go back first, so they don't count as held; undo waits until this
        // is read.
        returnFreeMemory();
        held.push_back(residentMb() - before);
        if (step.undo)
            step.undo();
    }
    // The first run finds nothing warm (caches, the allocator's free memory, lazily made
    // objects): it is shown beside the median of the others, not mixed into it.
    const auto warm = [](const std::vector<double> &values) {
        return median(values.size() > 1 ? std::vector<double>(values.begin() + 1, values.end()) : values);
    };
    return {warm(times), warm(cpuTimes), warm(peaks), warm(held), times.front(), cpuTimes.front()};
}

} // namespace bench
