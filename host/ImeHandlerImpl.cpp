/*
 * Closes the input method through the platform context, and does nothing once the window is gone
 * or when no context was given.
 */
#include "ImeHandlerImpl.h"

#include "platform/InputMethodContext.h"

namespace host {

ImeHandlerImpl::ImeHandlerImpl(QWidget* window, platform::InputMethodContext* context)
    : _window(window), _context(context) {}

void ImeHandlerImpl::disableIME() {
    if (_context && _window) _context->close(_window.data());
}

}  // namespace host
