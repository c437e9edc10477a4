#pragma once

#include <utility>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace app {

// The read of a preference-backed field: waits for the read and hands the value to
// `apply` after the current frame (or at once), provided the field still exists.
struct OptionFieldRead {
    template <class T, class Apply>
    static QCoro::Task<> afterFrame(QPointer<QObject> field, QCoro::Task<T> read, Apply apply) {
        T value = co_await std::move(read);
        if (!field) co_return;
        QTimer::singleShot(0, field.data(), [value, apply]() mutable { apply(value); });
    }

    template <class T, class Apply>
    static QCoro::Task<> atOnce(QPointer<QObject> field, QCoro::Task<T> read, Apply apply) {
        T value = co_await std::move(read);
        if (!field) co_return;
        apply(value);
    }

    OptionFieldRead() = delete;
};

}  // namespace app
