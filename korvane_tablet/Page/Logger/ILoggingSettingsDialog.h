#pragma once

#include <QString>

#include <functional>

#include <QCoroTask>

namespace app {

// The logging settings dialog as the recorder uses it. show() loads the settings
// from the preferences, lets the user change them (the folder through the given
// picker, which gives "" when cancelled) and, on OK, stores them and gives true.
class ILoggingSettingsDialog {
public:
    using FolderPicker = std::function<QCoro::Task<QString>()>;

    virtual ~ILoggingSettingsDialog() = default;

    virtual QCoro::Task<bool> show(FolderPicker folderPicker) = 0;
    // Closes an open dialog with the answer false; nothing when none is open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace app
