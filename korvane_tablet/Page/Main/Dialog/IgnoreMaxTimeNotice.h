#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Page/Main/WatchedFlag.h"

namespace app {

// The alert shown when the limit on the recording time is lifted, at most once per
// program run (the run's flag is the root state's "alert shown").
class IgnoreMaxTimeNotice {
public:
    // When the flag is not set: shows the alert on the context, waits until it is
    // closed and then sets the flag, provided the context is still shown. Otherwise
    // does nothing.
    static QCoro::Task<> showOnce(QPointer<QWidget> context, WatchedFlag shownThisRun);

    IgnoreMaxTimeNotice() = delete;
};

}  // namespace app
