#pragma once

#include <utility>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "Page/Main/UnhandledError.h"

namespace app {

// The read of a preference-backed field: starts the read and hands the value to
// `apply` after the current frame (or at once), provided the field still exists. A
// failed read is reported over the field.
struct OptionFieldRead {
    template <class T, class Apply>
    static void afterFrame(QWidget* field, QCoro::Task<T> read, Apply apply) {
        UnhandledError::over(field).start(afterFrameTask(field, std::move(read), std::move(apply)));
    }

    template <class T, class Apply>
    static void atOnce(QWidget* field, QCoro::Task<T> read, Apply apply) {
        UnhandledError::over(field).start(atOnceTask(field, std::move(read), std::move(apply)));
    }

    OptionFieldRead() = delete;

private:
    template <class T, class Apply>
    static QCoro::Task<> afterFrameTask(QPointer<QObject> field, QCoro::Task<T> read, Apply apply) {
        T value = co_await std::move(read);
        if (!field) co_return;
        QTimer::singleShot(0, field.data(), [value, apply]() mutable { apply(value); });
    }

    template <class T, class Apply>
    static QCoro::Task<> atOnceTask(QPointer<QObject> field, QCoro::Task<T> read, Apply apply) {
        T value = co_await std::move(read);
        if (!field) co_return;
        apply(value);
    }
};

}  // namespace app
