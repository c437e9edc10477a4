#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace app {

// What becomes of a failure that no operation handled (an exception out of a screen's handler
// or out of a task nobody awaits): the program goes on, the user is told in the error dialog,
// "An unexpected error occurred. The operation was not completed." followed by the failure's
// own text, and one line goes to standard output.
class UnhandledError {
public:
    UnhandledError() = delete;

    // Opens the error dialog over the context from the event loop, once the failing handler has
    // unwound. While one such dialog is open further failures are not shown again (a handler
    // that fails on every repaint would otherwise stack dialogs without end).
    static void show(QWidget* context, const QString& what);

    // Prints the failure on standard output, then shows it.
    static void report(QWidget* context, const QString& what);

    // Runs a task that nobody awaits: an exception it raises is reported over the context
    // instead of being dropped with the task.
    static QCoro::Task<> guard(QPointer<QWidget> context, QCoro::Task<> task);

    // Starts tasks that nobody awaits; every operation started from a handler goes through
    // here, as UnhandledError::over(screen).start(operation(), restore). When the task fails,
    // `restore` first gives back what the operation had taken (a control it disabled, a busy
    // flag it set), then the failure is reported over the screen (over the program's window
    // when there is none, e.g. on a worker thread). The screen is taken before the operation
    // starts, so one that closes its own screen on its way does not leave a dangling one.
    class Starter {
    public:
        explicit Starter(QWidget* context) : _context(context) {}
        void start(QCoro::Task<> task, std::function<void()> restore = {}) const;
        template <class T>
        void start(QCoro::Task<T> task, std::function<void()> restore = {}) const {
            start(withoutResult(std::move(task)), std::move(restore));
        }

    private:
        QPointer<QWidget> _context;
    };
    static Starter over(QWidget* context) { return Starter(context); }

    // An operation handed to a control that starts it by itself (a dialog's OK action, a
    // folder chooser): its failure is reported over the context and the control sees it end
    // normally (with an empty result), so the control gives back what it had locked for it.
    template <class Operation>
    static auto shielded(QWidget* context, Operation operation) {
        using Result = typename decltype(operation())::value_type;
        QPointer<QWidget> where(context);
        return std::function<QCoro::Task<Result>()>(
            [where, operation = std::move(operation)]() { return guarded<Result>(where, operation()); });
    }

    // The text of the exception being handled ("unknown failure" for one that is not a
    // std::exception). Only inside a catch block.
    static QString currentText();

    // The object name of its dialog.
    static QString dialogKey() { return QStringLiteral("unexpectedErrorDialog"); }

    // Whether an unexpected-error dialog is open.
    static bool isShowing();

private:
    template <class T>
    static QCoro::Task<T> guarded(QPointer<QWidget> context, QCoro::Task<T> task) {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                co_return;
            } else {
                co_return co_await std::move(task);
            }
        } catch (...) {
            report(context, currentText());
        }
        if constexpr (!std::is_void_v<T>) co_return T{};
    }

    template <class T>
    static QCoro::Task<> withoutResult(QCoro::Task<T> task) {
        co_await std::move(task);
    }
};

}  // namespace app
