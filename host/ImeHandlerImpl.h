#pragma once

#include <QPointer>
#include <QWidget>

#include "ImeHandler.h"

namespace host {

namespace platform {
class InputMethodContext;
}

// The input-method service: switches the input method of the main window off.
class ImeHandlerImpl : public ImeHandler {
public:
    ImeHandlerImpl(QWidget* window, platform::InputMethodContext* context);

    void disableIME() override;

private:
    QPointer<QWidget> _window;
    platform::InputMethodContext* _context;
};

}  // namespace host
