#pragma once

#include <exception>
#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include "Dialog/Extension/CircularProgressDialog.h"

class QWidget;

namespace inputs {

class FutureObjectExt {
public:
    // Shows a modal circular progress (no Cancel) while `operation` runs; gives
    // its value, or fails with its error, once the dialog has closed.
    template <class T>
    static QCoro::Task<T> showCircularProgress(QCoro::Task<T> operation, QWidget* context, QString title,
                                               std::optional<QString> key = std::nullopt) {
        auto* dialog = new CircularProgressDialog(context, title, key, /*centredTitle=*/false, false);
        QPointer<CircularProgressDialog> guard(dialog);
        auto closed = RouteDialog::run(dialog);
        std::optional<T> value;
        std::exception_ptr error;
        try {
            value.emplace(co_await std::move(operation));
        } catch (...) {
            error = std::current_exception();
        }
        if (guard) guard->closeDeferred(std::nullopt);
        co_await std::move(closed);
        if (error) std::rethrow_exception(error);
        co_return std::move(*value);
    }
};

}  // namespace inputs
