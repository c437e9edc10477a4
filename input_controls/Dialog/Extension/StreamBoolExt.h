#pragma once

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>
#include <QString>

#include "Dialog/Extension/LineProgressOptions.h"
#include "Dialog/Extension/LineProgressState.h"

class QWidget;

namespace inputs {

class StreamBoolExt {
public:
    // The error text of a perIncrement below 1.
    static constexpr const char* perIncrementError = "1以上の値を設定してください";

    // Shows a modal line progress over a sequence of step results, one per
    // item, with "done / total" (done = results / perIncrement). Closing the
    // dialog (end of the sequence, Cancel) ends the pulling: the producer is
    // not resumed for another item and is destroyed at its yield. The call
    // returns once the dialog has closed and any step already running has
    // delivered its result (which is then not counted).
    // Throws std::invalid_argument(perIncrementError) before any dialog opens
    // when perIncrement is below 1.
    static QCoro::Task<LineProgressState> showLineProgress(QCoro::AsyncGenerator<bool> steps, QWidget* context,
                                                           int total, QString title,
                                                           LineProgressOptions options = {});
};

}  // namespace inputs
