#include "platform/QtFileDialogProvider.h"

#include <QFileDialog>

namespace host::platform {

namespace {

std::optional<std::string> run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

std::optional<std::string> QtFileDialogProvider::openFile(QWidget* owner, const std::string& title,
                                                          const std::string& filterLabel) {
    QFileDialog dialog(owner, QString::fromStdString(title), QString(), QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::saveFile(QWidget* owner, const std::string& filterLabel,
                                                          const std::string& defaultExtension) {
    QFileDialog dialog(owner, QString(), QString(), QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::pickFolder(QWidget* owner) {
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog);
}

}  // namespace host::platform
