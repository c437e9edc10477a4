#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <string>

namespace qor {

// Starts the link's and the controller's tasks that nobody awaits (the measurement loop, a
// stop whose answer nobody waits for). When one fails, `restore` first gives back what it had
// taken, then the failure goes to the program's reporter (its error dialog); without a
// reporter it is printed on standard output.
class DetachedTask {
public:
    using Reporter = std::function<void(const std::string& what)>;

    static void setReporter(Reporter reporter);
    static void start(QCoro::Task<> task, std::function<void()> restore = {});
    template <class T>
    static void start(QCoro::Task<T> task, std::function<void()> restore = {}) {
        start(withoutResult(std::move(task)), std::move(restore));
    }

private:
    template <class T>
    static QCoro::Task<> withoutResult(QCoro::Task<T> task) {
        co_await std::move(task);
    }
};

}  // namespace qor
