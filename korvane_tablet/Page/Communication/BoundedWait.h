#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>

#include "Page/Main/UnhandledError.h"

namespace app {

// Waits for an operation at most a given time. The operation is not stopped
// when the bound runs out: it goes on by itself and its late result is dropped.
class BoundedWait {
public:
    // The operation's value, or none when the bound ran out first. An error of
    // the operation is raised again to the caller.
    template <class T>
    static QCoro::Task<std::optional<T>> within(QCoro::Task<T> operation, std::chrono::milliseconds bound) {
        auto state = std::make_shared<State<T>>();
        // The follower keeps the operation's outcome and never fails itself.
        UnhandledError::over(nullptr).start(_follow(std::move(operation), state));
        QElapsedTimer clock;
        clock.start();
        while (!state->done) {
            const auto left = bound - std::chrono::milliseconds(clock.elapsed());
            if (left <= std::chrono::milliseconds(0)) co_return std::nullopt;
            co_await QCoro::sleepFor(std::min(left, kPollInterval));
        }
        if (state->error) std::rethrow_exception(state->error);
        co_return std::move(state->value);
    }

    // A bool operation whose bound running out counts as false.
    static QCoro::Task<bool> orFalse(QCoro::Task<bool> operation, std::chrono::milliseconds bound) {
        const auto value = co_await within(std::move(operation), bound);
        co_return value.value_or(false);
    }

    static constexpr std::chrono::milliseconds kPollInterval{10};

private:
    template <class T>
    struct State {
        bool done = false;
        std::optional<T> value;
        std::exception_ptr error;
    };

    template <class T>
    static QCoro::Task<> _follow(QCoro::Task<T> operation, std::shared_ptr<State<T>> state) {
        try {
            state->value.emplace(co_await std::move(operation));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
    }
};

}  // namespace app
