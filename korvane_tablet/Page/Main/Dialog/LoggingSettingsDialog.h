#pragma once

#include <functional>

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "Dialog/SettingsDialog.h"


namespace app {

class LocalDatabaseProvider;

// Asks, before a recording starts, where and how the scan log is written. One object
// lives for the whole run (made by the root page, held by the log recorder); each
// show() loads the stored settings afresh and writes them back only on OK.
class LoggingSettingsDialog : public QObject {
    Q_OBJECT
public:
    using Chooser = std::function<QCoro::Task<QString>()>;
    using Operation = std::function<QCoro::Task<>()>;

    // disableIme switches the input method off; showMessage is the once-per-run notice
    // about lifting the time limit. Either may be empty.
    LoggingSettingsDialog(LocalDatabaseProvider& preferences, Operation disableIme, Operation showMessage,
                          QWidget* context);

    // True when the operator confirmed; false on Cancel, a tap outside, close(), or at
    // once when the context is gone.
    QCoro::Task<bool> show(Chooser folderChooser);
    // Closes the open dialog with false; does nothing when none is open.
    void close();
    bool isOpen() const { return _open; }
    // The dialog on screen while open (tests and the recorder reach its rows through it).
    inputs::SettingsDialog* openDialog() const { return _dialog; }

    static QString screenKey() { return QStringLiteral("loggingSettings"); }

private:
    LocalDatabaseProvider& _preferences;
    Operation _disableIme;
    Operation _showMessage;
    QPointer<QWidget> _context;
    QPointer<inputs::SettingsDialog> _dialog;
    bool _open = false;
};

}  // namespace app
