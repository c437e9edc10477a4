#pragma once

#include <optional>
#include <string>

class QWidget;

namespace host::platform {

// The common file and folder dialogs. Each shows a modal dialog owned by `owner`
// and gives the chosen path as UTF-8, or std::nullopt when the user cancelled or
// the dialog failed.
class FileDialogProvider {
public:
    virtual ~FileDialogProvider() = default;

    // Open dialog with one filter row; file and folder must exist. An empty title
    // keeps the system's title.
    virtual std::optional<std::string> openFile(QWidget* owner, const std::string& title,
                                                const std::string& filterLabel) = 0;
    // Save dialog with one filter row and a default extension (added when the user
    // types none); asks before replacing an existing file.
    virtual std::optional<std::string> saveFile(QWidget* owner, const std::string& filterLabel,
                                                const std::string& defaultExtension) = 0;
    // Folder chooser with the system's title and start folder.
    virtual std::optional<std::string> pickFolder(QWidget* owner) = 0;
};

}  // namespace host::platform
