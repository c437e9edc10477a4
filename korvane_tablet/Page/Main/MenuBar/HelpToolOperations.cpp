/*
 * Holds the context's manual target, or a fallback operation, so that manual() is non-empty either
 * way.
 */
#include "Page/Main/MenuBar/HelpToolOperations.h"

namespace app {

HelpToolOperations::HelpToolOperations(const ToolOperationContext& context) {
    if (context.targets.showUsersManual) {
        _manual = context.targets.showUsersManual;
    } else {
        _manual = [] { return ToolOperationRunner::runNow({}); };
    }
}

}  // namespace app
