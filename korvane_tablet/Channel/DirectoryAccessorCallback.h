/*
 * Forwards the host's finished notification to a function that can be swapped at run time.
 */
#pragma once

#include <functional>

#include "Channel/IDirectoryAccessorCallback.h"

namespace app {

// IDirectoryAccessorCallback with a replaceable function.
class DirectoryAccessorCallback : public IDirectoryAccessorCallback {
public:
    using Function = std::function<void(bool success, const QString& path)>;

    Function onFinishedFunction;

    void onFinished(bool success, const QString& path) override {
        // An empty function is skipped, since calling it would throw std::bad_function_call.
        if (onFinishedFunction) onFinishedFunction(success, path);
    }
};

}  // namespace app
