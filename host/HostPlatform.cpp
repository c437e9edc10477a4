/*
 * Fills gaps on a copy, so the caller's platform keeps its empty members; services already set are
 * shared, not replaced.
 */
#include "HostPlatform.h"

#include "platform/QtFileDialogProvider.h"
#include "platform/QtInputMethodContext.h"

namespace host {

HostPlatform HostPlatform::completed() const {
    HostPlatform result = *this;
    if (!result.dialogs) result.dialogs = std::make_shared<platform::QtFileDialogProvider>();
    if (!result.inputMethod) result.inputMethod = std::make_shared<platform::QtInputMethodContext>();
    return result;
}

}  // namespace host
