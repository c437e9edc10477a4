#pragma once

#include <QFileDialog>
#include <QPointer>

#include "platform/FileDialogProvider.h"

namespace host::platform {

// The dialogs of this platform: Qt's file dialogs.
//
// Each kind of dialog is made once and shown again for every choice. Qt's dialog writes its
// history to the user's settings file when it is destroyed, and that write waits for the disk:
// behind a large recording or a copy this held the window for up to a second right after the
// user chose a file. A kept dialog writes its history once, when it goes with its owner.
//
// A kept dialog is hidden, not gone, so each showing leaves nothing of it behind: before and
// after it the name field and the lists' selection are emptied and its list of completions
// (a window of its own) is closed, and the keyboard goes back to the window and the widget
// that had it before the dialog.
class QtFileDialogProvider : public FileDialogProvider {
public:
    ~QtFileDialogProvider() override;

    std::optional<std::string> openFile(QWidget* owner, const std::string& title,
                                        const std::string& filterLabel) override;
    std::optional<std::string> saveFile(QWidget* owner, const std::string& filterLabel,
                                        const std::string& defaultExtension) override;
    std::optional<std::string> pickFolder(QWidget* owner) override;

private:
    // The kept dialog of that kind for this owner, made again when the owner changed.
    static QFileDialog& kept(QPointer<QFileDialog>& dialog, QWidget* owner);

    QPointer<QFileDialog> _open;
    QPointer<QFileDialog> _save;
    QPointer<QFileDialog> _folder;
};

}  // namespace host::platform
