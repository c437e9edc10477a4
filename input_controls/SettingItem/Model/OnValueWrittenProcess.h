#pragma once

#include <functional>

#include <QString>

#include "SettingItem/Model/PostWriteOperation.h"

namespace inputs {

// What the writer does after this setting has been written: reconnect or reboot
// after waiting, then show the message for the written value (none when empty).
template <class T>
struct OnValueWrittenProcess {
    PostWriteOperation operation = PostWriteOperation::none;
    int waitMilliseconds = 10000;
    std::function<QString(const T&)> message;
};

}  // namespace inputs
