/*
 * Pulls step results one at a time and feeds them to a modal progress dialog until the sequence
 * ends, fails or the dialog closes. The loop and the dialog's signal handlers share one closing
 * flag, held by shared_ptr so that it outlives either side. The state is returned after the
 * dialog's own task has finished.
 */
#include "Dialog/Extension/StreamBoolExt.h"

#include <memory>
#include <stdexcept>

#include <QPointer>

#include "Dialog/Extension/LineProgressDialog.h"

namespace inputs {

QCoro::Task<LineProgressState> StreamBoolExt::showLineProgress(QCoro::AsyncGenerator<bool> steps, QWidget* context,
                                                               int total, QString title,
                                                               LineProgressOptions options) {
    if (options.perIncrement < 1) {
        throw std::invalid_argument(perIncrementError);
    }
    auto* dialog = new LineProgressDialog(context, title, total, options.visibleCancel);
    QPointer<LineProgressDialog> guard(dialog);
    auto closing = std::make_shared<bool>(false);
    QObject::connect(dialog, &LineProgressDialog::canceled, dialog, [dialog, closing] {
        *closing = true;
        dialog->closeDeferred(std::nullopt);
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [closing] { *closing = true; });
    auto closed = RouteDialog::run(dialog);

    LineProgressState state;
    bool ended = false;
    try {
        auto it = co_await steps.begin();
        for (;;) {
            // Tested before the end of the sequence, so a result or an end that arrives after
            // Cancel leaves the run canceled.
            if (!guard || *closing) break;
            if (it == steps.end()) {
                ended = true;
                break;
            }
            ++state.received;
            if (!*it) state.allSucceeded = false;
            // Integer division: with perIncrement 3, the seventh result shows 2.
            guard->setDone(state.received / options.perIncrement);
            co_await ++it;
        }
    } catch (...) {
        // A sequence that fails itself counts as a failed step and ends the run.
        state.failed = true;
        state.allSucceeded = false;
        ended = true;
    }
    state.canceled = !ended;
    // With the flag set, the dialog has finished or Cancel has already scheduled its close.
    if (guard && !*closing) guard->closeDeferred(std::nullopt);
    co_await std::move(closed);
    co_return state;
}

}  // namespace inputs
