/*
 * Passes the folder picker on to the wrapped dialog and returns its answer.
 */
#include "Page/Main/RootLoggingSettingsDialog.h"

namespace app {

QCoro::Task<bool> RootLoggingSettingsDialog::show(FolderPicker folderPicker) {
    co_return co_await _dialog.show(std::move(folderPicker));
}

}  // namespace app
