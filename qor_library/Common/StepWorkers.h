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

    // The number of runs forEachRun makes when asked for `runs` (as a ForcedRuns holds, if one
    // lives; at least one).
    static int runCount(int runs);

    // The steps of one run of forEachShare, a few at a time.
    class Steps {
    public:
        // The next steps [first, last] of this run, false when none is left.
        bool next(int& first, int& last);
        // Whether the steps given last directly follow those given before them in this run.
        bool followsPrevious() const { return _follows; }

    private:
        friend class StepWorkers;
        struct Shared;
        Steps(Shared& shared, int firstShare, int lastShare);
        bool takeFrom(int share, int& first, int& last);
        bool steal();

        Shared& _shared;
        int _share;
        int _lastShare;
        bool _follows = false;
        bool _any = false;
        int _previous = 0;
    };

    // [from, to] split into runCount(shares) shares of about the same length, taken as forEachRun
    // takes runs: work(steps) is called once per run and takes the steps of the run's shares in
    // order, up to `batch` at a time. A run whose own shares are done goes on with the far half
    // of the largest share another run has left, when that holds at least minStolen steps; so the
    // runs end together even where steps differ in cost, while most steps follow the step before
    // them in their run. Every step is given exactly once. Stealing needs other threads: without
    // them the shares are taken one after the other.
    static void forEachShare(int from, int to, int shares, int batch, int minStolen,
                             const std::function<void(Steps&)>& work);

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
