#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

// The sensor operations of the Communication menu and the tool bar's sensor buttons.
// Connect exists while no sensor is connected; disconnect and information while one
// is and the area editor is not teaching; reboot while one is and the options view is
// shown; read and write all while one is, not teaching, in an editor view.
class CommToolOperations {
public:
    struct Functions {
        ToolOperation connect, disconnect, information, reboot, readAll, writeAll;
    };

    explicit CommToolOperations(const ToolOperationContext& context);
    CommToolOperations(const ToolOperationContext& context, const ToolOperationState& state);

    const Functions& functions() const { return _functions; }

private:
    Functions _functions;
};

}  // namespace app
