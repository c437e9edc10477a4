#pragma once

#include <functional>

#include <QString>

#include "SettingItem/Model/PostWriteOperation.h"
#include "VntLib/Data/Parameter/ParameterValue.h"

namespace app {

// What follows the write of one sensor parameter: a reboot or reconnection
// (after waiting), then the message for the written value (none when empty).
struct ParameterPostWriteProcess {
    inputs::PostWriteOperation operation = inputs::PostWriteOperation::none;
    int waitMilliseconds = 10000;
    std::function<QString(const qor::ParameterValue&)> message;
};

}  // namespace app
