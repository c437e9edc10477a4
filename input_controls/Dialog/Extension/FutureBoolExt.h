#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QString>

#include "Dialog/Extension/CircularProgressOptions.h"

class QWidget;

namespace inputs {

class FutureBoolExt {
public:
    // Shows a modal circular progress while `operation` runs and answers its
    // value. A failure goes to onError and answers false. Cancel calls
    // onCanceled and answers false at once; the operation runs on and its later
    // result is dropped. A dialog closed by other code answers true.
    static QCoro::Task<bool> showCircularProgress(QCoro::Task<bool> operation, QWidget* context, QString title,
                                                  std::optional<QString> key = std::nullopt,
                                                  CircularProgressOptions options = {});
};

}  // namespace inputs
