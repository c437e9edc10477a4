/*
 * Lets the operator edit the logging settings on a working copy and stores them on OK. show()
 * loads the preferences into a shared state object, builds rows whose edits go into that state,
 * and then waits for the dialog to close. Only the OK handler writes back, so any other way of
 * closing leaves the preferences as they were. Listeners on the state keep the OK button and the
 * maximum-time row in step with the edits. The state is held by shared pointer because callbacks
 * and running coroutines use it beside show() itself.
 */
#include "Page/Main/Dialog/LoggingSettingsDialog.h"

#include <memory>
#include <optional>

#include <QPushButton>

#include "Dialog/Element/NotShowDialogCheckbox.h"
#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/SettingsDialog.h"
#include "Dialog/Element/SaveDestination.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/Dialog/LoggingSettingsNotifier.h"
#include "Page/Main/Dialog/MirrorInputLogic.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"

namespace app {

namespace {

// The subscriptions of one showing, released with its dialog.
class LoggingSettingsDialogBindings : public QObject {
public:
    using QObject::QObject;
    std::vector<qor::Subscription> subscriptions;
};

// Switching the limit off needs no notice; switching it on offers the notice once per
// showing (the notice itself appears once per run).
QCoro::Task<> loggingSettingsDialogToggle(std::shared_ptr<LoggingSettingsNotifier> state,
                                          LoggingSettingsDialog::Operation showMessage, bool on) {
    // For on, off, on in one showing, the first switch waits for the notice and the last one does
    // not. The state changes only after the notice is closed, so the maximum-time row stays
    // enabled until then.
    if (on && !state->noticeShown()) {
        if (showMessage) co_await showMessage();
        state->setNoticeShown(true);
    }
    state->setIgnoreMaxTime(on);
}

}  // namespace

LoggingSettingsDialog::LoggingSettingsDialog(LocalDatabaseProvider& preferences, Operation disableIme,
                                             Operation showMessage, QWidget* context)
    : _preferences(preferences), _disableIme(std::move(disableIme)), _showMessage(std::move(showMessage)),
      _context(context) {}

// Suspends at each load and again while the dialog is open. This object can be destroyed during
// those waits, so it is watched through a QPointer and its members are used only after a check.
QCoro::Task<bool> LoggingSettingsDialog::show(Chooser folderChooser) {
    QPointer<LoggingSettingsDialog> self(this);
    LocalDatabaseProvider& prefs = _preferences;
    auto state = std::make_shared<LoggingSettingsNotifier>();
    state->setFolderPath(co_await prefs.qlxFolderPath().getValue());
    state->setFilePrefix(co_await prefs.qlxFileLabel().getValue());
    state->setMaxLoggingTime(co_await prefs.maxLoggingTime().getValue());
    state->setSplitMinutes(co_await prefs.splitMinutes().getValue());
    state->setIgnoreMaxTime(co_await prefs.isIgnoreMaxTime().getValue());
    auto notShow = std::make_shared<inputs::NotShowDialogCheckbox::Value>(
        std::optional<bool>(co_await prefs.notShowLoggingSetting().getValue()));
    // The loads above may have outlasted this object or the context. A hidden context also ends
    // the call, with false and before any widget is made.
    if (!self || !_context || !_context->isVisible()) co_return false;

    const QString key = screenKey();
    // The row callbacks get copies of the operations, so they do not need this object to be alive.
    const Operation showMessage = _showMessage;
    const Operation disableIme = _disableIme;

    auto* folderRow = LoggingSettingElement::saveDestination(
        key, state->folderPath(), [state](const QString& folder) { state->setFolderPath(folder); },
        std::move(folderChooser));
    auto* prefixRow = LoggingSettingElement::filePrefix(
        key, state->filePrefix(), [state](const QString& text) { state->setFilePrefix(text); },
        [disableIme] {
            // The focus callback cannot wait, so the coroutine is started here and runs on by
            // itself.
            if (disableIme) UnhandledError::over(nullptr).start(disableIme());
        },
        220);
    auto splitLogic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        LoggingSettingElement::splitMinutesModel(), state->splitMinutes(),
        [state](const inputs::SettingInt& value) { state->setSplitMinutes(value); });
    auto* splitRow = LoggingSettingElement::splitMinutes(key, splitLogic);
    // The last argument is the starting enabled state: with the limit already lifted in the
    // preferences, the row opens disabled. Later changes arrive through the listener below.
    auto maxLogic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        LoggingSettingElement::maxLoggingTimeModel(), state->maxLoggingTime(),
        [state](const inputs::SettingInt& value) { state->setMaxLoggingTime(value); }, !state->isIgnoreMaxTime());
    auto* maxRow = LoggingSettingElement::maxLoggingTime(key, maxLogic);

    auto* ignoreRow =
        LoggingSettingElement::ignoreMaxLoggingTime(key, state->isIgnoreMaxTime(), [state, showMessage](bool on) {
            UnhandledError::over(nullptr).start(loggingSettingsDialogToggle(state, showMessage, on));
        });
    auto* notShowRow = new inputs::NotShowDialogCheckbox(notShow);
    notShowRow->setObjectName(key + QStringLiteral(".notShowDialog"));

    auto onOk = [self, state, notShow, showMessage]() -> QCoro::Task<> {
        // Covers a limit that was already lifted when the dialog opened: the switch was not
        // touched, so no notice was offered in this showing. If it was switched on here,
        // noticeShown is set and this is skipped.
        if (state->isIgnoreMaxTime() && !state->noticeShown() && showMessage) co_await showMessage();
        // If this object went away during the notice, nothing is stored.
        if (!self) co_return;
        LocalDatabaseProvider& p = self->_preferences;
        co_await p.qlxFolderPath().setValue(state->folderPath());
        co_await p.qlxFileLabel().setValue(state->filePrefix());
        co_await p.maxLoggingTime().setValue(state->maxLoggingTime());
        co_await p.splitMinutes().setValue(state->splitMinutes());
        co_await p.isIgnoreMaxTime().setValue(state->isIgnoreMaxTime());
        // The choice is optional; without a value the stored preference is left alone.
        if (notShow->value()) co_await p.notShowLoggingSetting().setValue(*notShow->value());
    };

    auto* dialog = new inputs::SettingsDialog(_context, {folderRow, prefixRow, splitRow, maxRow, ignoreRow, notShowRow},
                                              UnhandledError::shielded(_context, onOk),
                                              Translations::current().dialog().logging().title(), 400);
    dialog->setObjectName(key);
    auto* bindings = new LoggingSettingsDialogBindings(dialog);
    QPointer<QPushButton> ok(dialog->okButton());
    const auto applyOk = [state, ok] {
        // An empty folder path blocks OK, so a recording cannot be confirmed without a
        // destination.
        if (ok) ok->setEnabled(!state->folderPath().isEmpty());
    };
    // Called once directly because the folder was loaded before the listener existed, and it may
    // already be empty.
    applyOk();
    bindings->subscriptions.push_back(state->listenFolderPath(applyOk));
    bindings->subscriptions.push_back(
        state->listenIgnoreMaxTime([state, maxLogic] { maxLogic->setEnabled(!state->isIgnoreMaxTime()); }));

    // Set before the wait, so that close() and isOpen() work while show() is suspended.
    _dialog = dialog;
    _open = true;
    const std::optional<bool> result = co_await inputs::SettingsDialog::show(dialog);
    if (self) {
        self->_open = false;
        self->_dialog = nullptr;
    }
    // A dialog that closed without a result counts as not confirmed.
    co_return result.value_or(false);
}

void LoggingSettingsDialog::close() {
    if (!_open || !_dialog) return;
    // The open flag and the pointer are not reset here; show() does that when its wait ends.
    inputs::NavigatorExt::safetyPop(_dialog, QVariant(false));
}

}  // namespace app
