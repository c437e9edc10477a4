#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the dialogs at the end of log recording (prefix "Log").
class LogRecorderKey : public WidgetTestIdentify {
public:
    LogRecorderKey()
        : WidgetTestIdentify(QStringLiteral("Log"))
        , _successfullyStop(createUniqueKey(QStringLiteral("Successfully")))
        , _unsuccessfullyStop(createUniqueKey(QStringLiteral("UnsuccessfullyStop")))
        , _lackOfSpace(createUniqueKey(QStringLiteral("LackOfSpace")))
        , _failedToWrite(createUniqueKey(QStringLiteral("FailedToWrite")))
        , _diskBehind(createUniqueKey(QStringLiteral("DiskBehind")))
        , _writing(createUniqueKey(QStringLiteral("Writing"))) {}

    const WidgetKey& successfullyStop() const { return _successfullyStop; }
    const WidgetKey& unsuccessfullyStop() const { return _unsuccessfullyStop; }
    const WidgetKey& lackOfSpace() const { return _lackOfSpace; }
    const WidgetKey& failedToWrite() const { return _failedToWrite; }
    const WidgetKey& diskBehind() const { return _diskBehind; }
    // The progress while the end of a recording waits for the disk.
    const WidgetKey& writing() const { return _writing; }

private:
    WidgetKey _successfullyStop;
    WidgetKey _unsuccessfullyStop;
    WidgetKey _lackOfSpace;
    WidgetKey _failedToWrite;
    WidgetKey _diskBehind;
    WidgetKey _writing;
};

}  // namespace app
