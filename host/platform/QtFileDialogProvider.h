#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "platform/FileDialogProvider.h"

class QFileDialog;

namespace host::platform {

// The dialogs of this platform: Qt's file dialogs. A dialog is made once and shown
// again for the next choice of its kind with the same owner, title and filter: a Qt
// file dialog writes its settings to disk (synced) and waits for its folder-listing
// thread when it is destroyed, which held the window thread for tens of milliseconds
// right between the user's choice and what the choice starts. A dialog shown again
// keeps its folder; the file name typed last time is cleared. The dialogs go with
// this provider, or with their owner.
class QtFileDialogProvider : public FileDialogProvider {
public:
    QtFileDialogProvider() = default;
    ~QtFileDialogProvider() override;
    QtFileDialogProvider(const QtFileDialogProvider&) = delete;
    QtFileDialogProvider& operator=(const QtFileDialogProvider&) = delete;

    std::optional<std::string> openFile(QWidget* owner, const std::string& title,
                                        const std::string& filterLabel) override;
    std::optional<std::string> saveFile(QWidget* owner, const std::string& filterLabel,
                                        const std::string& defaultExtension) override;
    std::optional<std::string> pickFolder(QWidget* owner) override;

private:
    // One kind of dialog, kept between its uses.
    struct Kept {
        QPointer<QFileDialog> dialog;
        QString key;  // what it was made for: title, filter, extension
    };
    static QFileDialog& prepare(Kept& kept, QWidget* owner, const QString& key,
                                const std::function<QFileDialog*()>& make);

    Kept _open;
    Kept _save;
    Kept _folder;
};

}  // namespace host::platform
