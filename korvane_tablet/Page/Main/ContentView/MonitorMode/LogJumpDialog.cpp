/*
 * Asks for a timestamp in a settings dialog and moves the log player to the record found for it.
 * The typed number lives in a shared value that starts as the given record's timestamp, is
 * overwritten by the input logic on each commit and is read when OK runs. The OK handler first
 * makes a half-typed entry commit, then has the player search for the index and show that record.
 * The player is held by reference and plain pointer, so it must outlive the dialog.
 */
#include "Page/Main/ContentView/MonitorMode/LogJumpDialog.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>

#include <memory>

#include "Dialog/SettingsDialog.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/Dialog/MirrorInputLogic.h"
#include "Page/Main/Dialog/MirrorLogicFactory.h"
#include "Page/Main/UnhandledError.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

QCoro::Task<> LogJumpDialog::showJumpDialog(QPointer<QWidget> context, LogPlayerNotifier& player, int index) {
    if (index < 0 || index >= player.data().length()) co_return;
    // Shared because both the input logic's callback and the OK handler hold it; each keeps it
    // alive by its own copy of the pointer.
    auto entered = std::make_shared<inputs::SettingInt>(player.data()[index].measurementData.timestamp);

    inputs::SettingNumericIntModel::Fields fields;
    fields.id = QStringLiteral("timestamp");
    fields.isLabelVisible = false;
    fields.defaultValue = *entered;
    fields.min = 0;
    fields.max = 999999999999;
    fields.step = 1;
    fields.fractionDigits = 0;
    fields.commitOnRepeat = true;
    fields.upDownVisible = true;
    fields.width = 160;
    auto model = std::make_shared<const inputs::SettingNumericIntModel>(std::move(fields));
    auto logic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        model, *entered, [entered](const inputs::SettingInt& value) { *entered = value; });
    MirrorLogicFactory<inputs::SettingInt> factory(logic);
    inputs::SettingItemWidgetOptions options;
    options.showInputStatus = false;

    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->addStretch(1);
    auto* row = new inputs::SettingItemWidget(factory, model, options, content);
    row->setObjectName(LogPlayerKey::jumpTimestamp());
    layout->addWidget(row);
    layout->addStretch(1);

    LogPlayerNotifier* target = &player;
    // A guarded pointer, so the OK handler skips the commit step if the row has been deleted by
    // then.
    QPointer<QWidget> field = row;
    std::function<QCoro::Task<>()> onOk = [target, entered, field]() -> QCoro::Task<> {
        // A value still being typed (OK by keyboard) is committed first.
        if (field) {
            // Typed text reaches the shared value only on commit, and pressing OK by keyboard need
            // not move the focus. The focus-out event is sent synchronously, so *entered is up to
            // date when the search below reads it.
            for (QLineEdit* edit : field->findChildren<QLineEdit*>()) {
                QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(edit, &focusOut);
            }
        }
        target->updateLog(target->searchClosestIndexFromTimeStamp(*entered));
        co_return;
    };
    auto* dialog = new inputs::SettingsDialog(
        context, QList<QWidget*>{content}, UnhandledError::shielded(context, std::move(onOk)),
        LocaleSettings::instance().currentTranslations().monitor().logPlayer().jumper().title(), 300);
    dialog->setObjectName(LogPlayerKey::jumpDialog());
    // The keyboard starts in the time stamp field.
    if (auto* edit = row->findChild<QLineEdit*>()) edit->setFocus(Qt::OtherFocusReason);
    co_await inputs::SettingsDialog::show(dialog);
}

}  // namespace app
