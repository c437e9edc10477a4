/*
 * Wraps a task in a coroutine that catches whatever it throws, since no caller is left to receive
 * it. The failure is turned into text first, then the restore step runs, and the text is reported
 * last.
 */
#include "Dialog/Extension/DetachedStart.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace inputs {

namespace {

DetachedStart::Reporter& reporter() {
    static DetachedStart::Reporter installed;
    return installed;
}

QString failureText() {
    try {
        // Rethrows the exception being handled to find its type, so this may be called only while
        // one is being handled; otherwise the throw ends the program.
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

QCoro::Task<> runDetached(QPointer<QWidget> context, QCoro::Task<> task, std::function<void()> restore) {
    try {
        co_await std::move(task);
    } catch (...) {
        const QString what = failureText();
        if (restore) {
            // Caught separately, so a failing restore step does not hide the original failure.
            try {
                restore();
            } catch (...) {
                std::printf("korvane-ostrel: the failed operation could not be undone: %s\n",
                            qPrintable(failureText()));
                std::fflush(stdout);
            }
        }
        if (reporter()) {
            // The guarded pointer gives null if the widget was destroyed, so a reporter must
            // accept a null context.
            reporter()(context, what);
        } else {
            std::printf("korvane-ostrel: unhandled failure: %s\n", qPrintable(what));
            std::fflush(stdout);
        }
    }
}

}  // namespace

void DetachedStart::setReporter(Reporter installed) { reporter() = std::move(installed); }

// A QCoro task begins as soon as its coroutine is called, so `task` may already have finished
// here.
void DetachedStart::start(QWidget* context, QCoro::Task<> task, std::function<void()> restore) {
    // The started task runs on by itself: dropping its handle does not end it.
    [[maybe_unused]] QCoro::Task<> running = runDetached(context, std::move(task), std::move(restore));
}

}  // namespace inputs
