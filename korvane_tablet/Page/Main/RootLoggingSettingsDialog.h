#pragma once

#include "Page/Logger/ILoggingSettingsDialog.h"
#include "Page/Main/Dialog/LoggingSettingsDialog.h"

namespace app {

// The logging settings dialog as the recorder asks for it.
class RootLoggingSettingsDialog : public ILoggingSettingsDialog {
public:
    explicit RootLoggingSettingsDialog(LoggingSettingsDialog& dialog) : _dialog(dialog) {}

    QCoro::Task<bool> show(FolderPicker folderPicker) override;
    void close() override { _dialog.close(); }
    bool isOpen() const override { return _dialog.isOpen(); }

private:
    LoggingSettingsDialog& _dialog;
};

}  // namespace app
