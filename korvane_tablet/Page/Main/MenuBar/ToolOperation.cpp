#include "Page/Main/MenuBar/ToolOperation.h"

#include "Page/Main/UnhandledError.h"

namespace app {

void ToolOperationRunner::run(QWidget* context, const ToolOperation& operation) {
    if (!operation) return;
    UnhandledError::over(context).start(runHeld(std::make_shared<const ToolOperation>(operation)));
}

}  // namespace app
