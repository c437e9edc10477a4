/*
 * Shows an alert and marks it as shown only after it has been closed.
 */
#include "Page/Main/Dialog/IgnoreMaxTimeNotice.h"

#include "Dialog/MessageDialog.h"
#include "app/Translations.h"

namespace app {

QCoro::Task<> IgnoreMaxTimeNotice::showOnce(QPointer<QWidget> context, WatchedFlag shownThisRun) {
    if (shownThisRun.value() || !context) co_return;
    inputs::MessageDialog dialog(context);
    co_await dialog.showNotification(Translations::current().message().saveLog().ignoreMaxTimeAlert());
    // The context may vanish during the wait; the flag then stays unset.
    if (!context) co_return;
    shownThisRun.set(true);
}

}  // namespace app
