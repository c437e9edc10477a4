#pragma once

#include <functional>

namespace qor {

// A few threads of the process that share long runs of independent work with the thread that
// asks for it. The caller takes runs itself too, so the work ends even when every worker is busy
// with another caller's.
class StepWorkers {
public:
    // Splits [from, to] into `runs` consecutive runs of about the same length and calls
    // work(first, last) once for each, on the calling thread and the workers; returns when every
    // run has returned. The first exception thrown by a run is thrown again here, once all runs
    // have ended.
    static void forEachRun(int from, int to, int runs, const std::function<void(int, int)>& work);

    // How many threads besides the caller may take runs (none on a machine with one core).
    static unsigned helpers();

    // While one lives, every span is split into exactly `runs` runs whatever was asked for
    // (one: the whole span on the calling thread), so that tests can compare the answers of one
    // thread with those of many on any machine.
    class ForcedRuns {
    public:
        explicit ForcedRuns(int runs);
        ~ForcedRuns();
        ForcedRuns(const ForcedRuns&) = delete;
        ForcedRuns& operator=(const ForcedRuns&) = delete;

    private:
        int _previous;
    };
};

}  // namespace qor
