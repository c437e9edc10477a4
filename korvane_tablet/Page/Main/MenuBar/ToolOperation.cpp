/*
 * Commits the focused field, then starts the operation, with a warning in front of it when the
 * commit had to change the typed value. Either way run() hands over one task and does not wait for
 * its end.
 */
#include "Page/Main/MenuBar/ToolOperation.h"

#include "Dialog/MessageDialog.h"
#include "Page/Main/UnhandledError.h"
#include "SettingItem/SettingInputElement.h"
#include "app/Translations.h"

namespace app {

void ToolOperationRunner::run(QWidget* context, const ToolOperation& operation) {
    if (!operation) return;
    // This has to come before the operation starts, or it would work with the old value. An empty
    // result means there is nothing to tell.
    const std::optional<inputs::BroughtIntoRange> brought = inputs::SettingInputElement::commitFocused();
    auto held = std::make_shared<const ToolOperation>(operation);
    if (!brought) {
        UnhandledError::over(context).start(runHeld(std::move(held)));
        return;
    }
    const auto& texts = Translations::current().message();
    // A field without a name gets its own wording.
    const QString told = brought->name.isEmpty()
                             ? texts.typedValueBroughtIntoRangeUnnamed(brought->typed, brought->minimum,
                                                                      brought->maximum, brought->brought)
                             : texts.typedValueBroughtIntoRange(brought->name, brought->typed, brought->minimum,
                                                               brought->maximum, brought->brought);
    UnhandledError::over(context).start(tellThenRun(QPointer<QWidget>(context), QStringList{told}, std::move(held)));
}

QCoro::Task<> ToolOperationRunner::tellThenRun(QPointer<QWidget> context, QStringList told,
                                               std::shared_ptr<const ToolOperation> operation) {
    // The operation starts only after the warning has been awaited.
    co_await inputs::MessageDialog(context).showWarning(std::move(told));
    co_await (*operation)();
}

}  // namespace app
