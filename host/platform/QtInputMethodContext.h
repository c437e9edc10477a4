#pragma once

#include "platform/InputMethodContext.h"

namespace host::platform {

// This platform's input method: Qt's input method of the application.
class QtInputMethodContext : public InputMethodContext {
public:
    void close(QWidget* window) override;
};

}  // namespace host::platform
