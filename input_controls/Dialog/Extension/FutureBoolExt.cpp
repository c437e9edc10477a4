/*
 * Shows a progress dialog while a bool operation runs and answers with its result. The end of the
 * operation and a press of Cancel compete to close the dialog; the shared flag `ended` lets the
 * first one win and makes the other do nothing. The value the dialog is closed with becomes the
 * answer.
 */
#include "Dialog/Extension/FutureBoolExt.h"

#include <memory>

#include <QPointer>

#include "Dialog/Extension/CircularProgressDialog.h"
#include "Dialog/Extension/DetachedStart.h"

namespace inputs {

namespace {

// Follows the operation beside the dialog; after Cancel its outcome is dropped.
QCoro::Task<> followOperation(QCoro::Task<bool> operation, QPointer<CircularProgressDialog> dialog,
                              std::shared_ptr<bool> ended, std::function<void(std::exception_ptr)> onError) {
    bool value = false;
    std::exception_ptr error;
    try {
        value = co_await std::move(operation);
    } catch (...) {
        error = std::current_exception();
    }
    // An error that arrives after Cancel is dropped too, so onError does not receive it.
    if (*ended || !dialog) co_return;
    *ended = true;
    if (error) {
        if (onError) onError(error);
        value = false;
    }
    // Checked again because onError is the caller's code and may have destroyed the dialog.
    if (dialog) dialog->closeDeferred(value);
}

}  // namespace

QCoro::Task<bool> FutureBoolExt::showCircularProgress(QCoro::Task<bool> operation, QWidget* context, QString title,
                                                      std::optional<QString> key, CircularProgressOptions options) {
    auto* dialog = new CircularProgressDialog(context, title, key, /*centredTitle=*/true, options.visibleCancel);
    auto ended = std::make_shared<bool>(false);
    QObject::connect(dialog, &CircularProgressDialog::canceled, dialog,
                     [dialog, ended, onCanceled = options.onCanceled] {
                         if (*ended) return;
                         *ended = true;
                         // The flag is already set, so an operation that ends during onCanceled
                         // cannot close the dialog with its own value.
                         if (onCanceled) onCanceled();
                         dialog->closeDeferred(false);
                     });
    // Run before the operation is followed, because an operation that has already finished asks
    // for the close straight away.
    auto closed = RouteDialog::run(dialog);
    DetachedStart::start(context, followOperation(std::move(operation), dialog, ended, std::move(options.onError)));
    const std::optional<QVariant> result = co_await std::move(closed);
    // A dialog that ends without a value counts as true, whereas Cancel and a failure pass false
    // explicitly.
    co_return result ? result->toBool() : true;
}

}  // namespace inputs
