/*
 * Runs a coroutine that nobody awaits and catches what it throws, so that the failure is reported
 * instead of vanishing with the dropped handle.
 */
#include "VntLib/Controller/DetachedTask.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace qor {

namespace {

DetachedTask::Reporter& reporter() {
    static DetachedTask::Reporter installed;
    return installed;
}

// Rethrows the exception being handled to read its message, so it must be called inside a catch
// block; elsewhere the bare throw ends the program.
std::string failureText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

QCoro::Task<> runDetached(QCoro::Task<> task, std::function<void()> restore) {
    try {
        co_await std::move(task);
    } catch (...) {
        // The text is taken before restore runs, and a restore that throws is only printed, so the
        // first failure still reaches the reporter.
        const std::string what = failureText();
        if (restore) {
            try {
                restore();
            } catch (...) {
                std::printf("korvane-ostrel: the failed operation could not be undone: %s\n", failureText().c_str());
                std::fflush(stdout);
            }
        }
        if (reporter()) {
            reporter()(what);
        } else {
            std::printf("korvane-ostrel: unhandled failure: %s\n", what.c_str());
            std::fflush(stdout);
        }
    }
}

}  // namespace

void DetachedTask::setReporter(Reporter installed) { reporter() = std::move(installed); }

void DetachedTask::start(QCoro::Task<> task, std::function<void()> restore) {
    // The started task runs on by itself: dropping its handle does not end it.
    [[maybe_unused]] QCoro::Task<> running = runDetached(std::move(task), std::move(restore));
}

}  // namespace qor
