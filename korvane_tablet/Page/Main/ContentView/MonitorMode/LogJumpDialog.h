#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

namespace app {

class LogPlayerNotifier;

// Jumps the scan-log player to the record whose timestamp is closest to a typed one.
class LogJumpDialog {
public:
    // Starts from the timestamp of record `index`; completes when the dialog closed.
    static QCoro::Task<> showJumpDialog(QPointer<QWidget> context, LogPlayerNotifier& player, int index);
};

}  // namespace app
