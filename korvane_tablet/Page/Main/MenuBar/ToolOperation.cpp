#include "Page/Main/MenuBar/ToolOperation.h"

#include "Page/Main/UnhandledError.h"
#include "SettingItem/SettingInputElement.h"

namespace app {

void ToolOperationRunner::run(QWidget* context, const ToolOperation& operation) {
    if (!operation) return;
    inputs::SettingInputElement::commitFocused();
    UnhandledError::over(context).start(runHeld(std::make_shared<const ToolOperation>(operation)));
}

}  // namespace app
