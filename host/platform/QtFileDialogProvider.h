#pragma once

#include "platform/FileDialogProvider.h"

namespace host::platform {

// The dialogs of this platform: Qt's file dialogs.
class QtFileDialogProvider : public FileDialogProvider {
public:
    std::optional<std::string> openFile(QWidget* owner, const std::string& title,
                                        const std::string& filterLabel) override;
    std::optional<std::string> saveFile(QWidget* owner, const std::string& filterLabel,
                                        const std::string& defaultExtension) override;
    std::optional<std::string> pickFolder(QWidget* owner) override;
};

}  // namespace host::platform
