/*
 * Forwards each dialog answer to a std::function that can be set or swapped after the object has
 * been registered.
 */
#pragma once

#include <functional>

#include "Channel/IFileAccessorCallback.h"

namespace app {

// IFileAccessorCallback with one replaceable function per operation.
class FileAccessorCallback : public IFileAccessorCallback {
public:
    using Function = std::function<void(bool success, const QString& path)>;

    Function onFinishedFunction;
    Function onFinishedSelectSaveFunction;

    void onFinished(bool success, const QString& path) override {
        // An empty function drops the answer silently; calling it unchecked would throw
        // std::bad_function_call.
        if (onFinishedFunction) onFinishedFunction(success, path);
    }
    void onFinishedSelectSave(bool success, const QString& path) override {
        if (onFinishedSelectSaveFunction) onFinishedSelectSaveFunction(success, path);
    }
};

}  // namespace app
