#include "platform/QtFileDialogProvider.h"

namespace host::platform {

namespace {

std::optional<std::string> run(QFileDialog& dialog) {
    // No name is left over from the last choice.
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

QtFileDialogProvider::~QtFileDialogProvider() {
    for (QPointer<QFileDialog>* dialog : {&_open, &_save, &_folder}) delete dialog->data();
}

QFileDialog& QtFileDialogProvider::kept(QPointer<QFileDialog>& dialog, QWidget* owner) {
    if (dialog && dialog->parentWidget() != owner) delete dialog.data();
    if (!dialog) dialog = new QFileDialog(owner);
    return *dialog;
}

std::optional<std::string> QtFileDialogProvider::openFile(QWidget* owner, const std::string& title,
                                                          const std::string& filterLabel) {
    QFileDialog& dialog = kept(_open, owner);
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setNameFilter(QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::saveFile(QWidget* owner, const std::string& filterLabel,
                                                          const std::string& defaultExtension) {
    QFileDialog& dialog = kept(_save, owner);
    dialog.setNameFilter(QString::fromStdString(filterLabel));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromStdString(defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::pickFolder(QWidget* owner) {
    QFileDialog& dialog = kept(_folder, owner);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    return run(dialog);
}

}  // namespace host::platform
