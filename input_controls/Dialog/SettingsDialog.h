#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QList>

#include "Dialog/RouteDialog.h"

class QPushButton;

namespace inputs {

struct SettingsDialogOptions {
    std::optional<QString> okButtonLabel;
    // False for dialogs that must be answered: Escape then does nothing.
    bool dismissible = true;
};

// A floating settings dialog: the title, the caller's rows, and OK / Cancel.
// It opens centred over the window and can be dragged by its body. OK is
// disabled without an action; pressing it runs the action, waits for it, then
// closes the dialog with true. Cancel closes it with false. Escape (when
// dismissible) closes it with no result, which callers treat as Cancel.
//
//   auto answer = co_await SettingsDialog::show(new SettingsDialog(...));
class SettingsDialog : public RouteDialog {
    Q_OBJECT
public:
    using Options = SettingsDialogOptions;

    SettingsDialog(QWidget* context, QList<QWidget*> items, std::function<QCoro::Task<>()> onOk, QString title,
                   int width, Options options = {});

    // Opens the dialog and gives true (OK), false (Cancel) or none.
    static QCoro::Task<std::optional<bool>> show(SettingsDialog* dialog);

    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    static QCoro::Task<> runOk(QPointer<SettingsDialog> dialog);

    std::function<QCoro::Task<>()> _onOk;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace inputs
