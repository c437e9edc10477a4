#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

// The Help menu's operation: the user manual, offered in every state.
class HelpToolOperations {
public:
    explicit HelpToolOperations(const ToolOperationContext& context);

    const ToolOperation& manual() const { return _manual; }

private:
    ToolOperation _manual;
};

}  // namespace app
