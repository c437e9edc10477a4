#pragma once

#include "Page/Main/MenuBar/ToolOperationContext.h"

namespace app {

// The file operations of the File menu and the tool bar. They exist together: only in
// an editor view, while the area editor is not teaching and not every area preview is
// selected. Each one first clears the record of held keys, then runs its file action.
class FileToolOperations {
public:
    struct Functions {
        ToolOperation createNew, open, import, save, saveAs;
    };

    explicit FileToolOperations(const ToolOperationContext& context);
    FileToolOperations(const ToolOperationContext& context, const ToolOperationState& state);

    const Functions& functions() const { return _functions; }

    // Whether the file operations exist in `state`.
    static bool isAvailable(const ToolOperationState& state);

private:
    Functions _functions;
};

}  // namespace app
