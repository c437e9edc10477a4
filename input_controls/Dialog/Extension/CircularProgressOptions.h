#pragma once

#include <exception>
#include <functional>

namespace inputs {

// Named options of a circular progress over a bool operation.
struct CircularProgressOptions {
    // Called when the user presses Cancel; stopping the operation is up to it.
    std::function<void()> onCanceled;
    // Receives the operation's error; the progress then answers false.
    std::function<void(std::exception_ptr)> onError;
    bool visibleCancel = false;
};

}  // namespace inputs
