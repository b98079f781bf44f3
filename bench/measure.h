// Timing and memory readings for the benchmark: medians over repetitions, and the resident and
// peak memory of the process from /proc/self/status.
#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

namespace bench {

struct Reading {
    double ms = 0;     // median wall time of the timed step
    double cpuMs = 0;  // median processor time of the process during the step
    double peakMb = 0; // median of the peak resident memory above the level before the step
    double heldMb = 0; // median of the resident memory the step added and still holds after it
    double firstMs = 0;    // the first (cold) run's wall time
    double firstCpuMs = 0; // and its processor time
};

struct Step {
    std::function<void()> prepare; // untimed, before each repetition
    std::function<void()> run;     // timed
    std::function<void()> undo;    // untimed, after each repetition
};

// Medians over the runs after the first (all runs when there is only one), and the first run.
Reading measure(int repetitions, const Step &step);
double median(std::vector<double> values);

// Processor time the process has used, in milliseconds.
double processorMs();
double residentMb();
double peakMb();
// Starts a new peak from the present resident size.
void resetPeak();
// Gives freed heap pages back to the system, so resident sizes compare.
void returnFreeMemory();

} // namespace bench
