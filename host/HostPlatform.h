#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/FileDialogProvider.h"
#include "platform/InputMethodContext.h"

namespace host {

// The platform services the main window hands to its native services. Empty
// members take this platform's own (Qt dialogs, Qt input method); tests put fakes in.
struct HostPlatform {
    std::shared_ptr<platform::FileDialogProvider> dialogs;
    std::shared_ptr<platform::InputMethodContext> inputMethod;
    // Writes one text to a file for the file service (on its writer thread); empty: the
    // disk itself. Tests put a slow disk here.
    std::function<bool(const std::string& path, const std::string& contents)> writer;

    // This platform with the empty members filled in.
    HostPlatform completed() const;
};

}  // namespace host
