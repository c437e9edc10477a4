/*
 * Keeps virtual time for coroutines and timed actions, which share one queue. Time moves only in
 * step(), which wakes one waiter; run() wraps a task so that its end sets a flag, and _drive()
 * steps until then or until the queue is empty.
 */
#include "support/BleFakeClock.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace qor {

QCoro::Task<> BleFakeClock::sleep(std::chrono::milliseconds duration) {
    co_await Awaiter{*this, _now + duration};
}

void BleFakeClock::at(std::chrono::milliseconds time, std::function<void()> action) {
    _waiters.push_back(Waiter{time, _order++, {}, std::move(action)});
}

bool BleFakeClock::step() {
    QCoreApplication::processEvents();
    if (_waiters.empty()) return false;
    const auto next = std::min_element(_waiters.begin(), _waiters.end(), [](const Waiter& a, const Waiter& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.order < b.order;
    });
    // Taken out of the queue before it runs, because the woken code may add waiters and invalidate
    // the iterator.
    Waiter waiter = std::move(*next);
    _waiters.erase(next);
    // A deadline already past does not turn time back.
    _now = std::max(_now, waiter.deadline);
    if (waiter.handle) {
        waiter.handle.resume();
    } else if (waiter.action) {
        waiter.action();
    }
    return true;
}

void BleFakeClock::_drive(const bool& done) {
    while (!done && step()) {
    }
    ASSERT_TRUE(done) << "the task waits for something that never comes";
}

void BleFakeClock::run(QCoro::Task<> task) {
    bool done = false;
    // Task and flag are parameters, not captures: the coroutine frame keeps parameters, while the
    // lambda object is gone after this statement.
    auto driver = [](QCoro::Task<> t, bool& d) -> QCoro::Task<> {
        co_await std::move(t);
        d = true;
    }(std::move(task), done);
    _drive(done);
}

}  // namespace qor
