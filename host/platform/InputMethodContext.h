#pragma once

class QWidget;

namespace host::platform {

// The input-method context of a window.
class InputMethodContext {
public:
    virtual ~InputMethodContext() = default;
    // Closes the input method of `window` (it stops composing); a window without
    // an input method is left as it is.
    virtual void close(QWidget* window) = 0;
};

}  // namespace host::platform
