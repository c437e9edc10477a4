#pragma once

namespace host::platform {

// The program's console: the diagnostic lines of the native services go to the
// standard streams of the console the program was started from.
class Console {
public:
    // Attaches to the parent's console; when there is none and a debugger is
    // attached, opens one of its own. Returns whether the streams lead to a console.
    static bool prepare();

    // Whether the standard streams were inherited from the parent (on this
    // platform a started process shares its parent's terminal).
    static bool attachToParent();
    static bool debuggerAttached();
};

}  // namespace host::platform
