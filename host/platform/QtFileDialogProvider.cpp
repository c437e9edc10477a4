#include "platform/QtFileDialogProvider.h"

#include <QFileDialog>
#include <QLineEdit>

namespace host::platform {

namespace {

std::optional<std::string> run(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
}

}  // namespace

QtFileDialogProvider::~QtFileDialogProvider() {
    for (Kept* kept : {&_open, &_save, &_folder}) delete kept->dialog.data();
}

QFileDialog& QtFileDialogProvider::prepare(Kept& kept, QWidget* owner, const QString& key,
                                           const std::function<QFileDialog*()>& make) {
    if (kept.dialog && kept.dialog->parentWidget() == owner && kept.key == key) {
        // The name chosen last time is not offered again.
        if (auto* name = kept.dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->clear();
        return *kept.dialog;
    }
    delete kept.dialog.data();
    kept.dialog = make();
    kept.key = key;
    return *kept.dialog;
}

std::optional<std::string> QtFileDialogProvider::openFile(QWidget* owner, const std::string& title,
                                                          const std::string& filterLabel) {
    const QString caption = QString::fromStdString(title);
    const QString filter = QString::fromStdString(filterLabel);
    QFileDialog& dialog = prepare(_open, owner, caption + QChar(0) + filter, [&] {
        auto* made = new QFileDialog(owner, caption, QString(), filter);
        made->setAcceptMode(QFileDialog::AcceptOpen);
        made->setFileMode(QFileDialog::ExistingFile);
        return made;
    });
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::saveFile(QWidget* owner, const std::string& filterLabel,
                                                          const std::string& defaultExtension) {
    const QString filter = QString::fromStdString(filterLabel);
    const QString extension = QString::fromStdString(defaultExtension);
    QFileDialog& dialog = prepare(_save, owner, filter + QChar(0) + extension, [&] {
        auto* made = new QFileDialog(owner, QString(), QString(), filter);
        made->setAcceptMode(QFileDialog::AcceptSave);
        made->setFileMode(QFileDialog::AnyFile);
        made->setDefaultSuffix(extension);
        made->setOption(QFileDialog::DontConfirmOverwrite, false);
        return made;
    });
    return run(dialog);
}

std::optional<std::string> QtFileDialogProvider::pickFolder(QWidget* owner) {
    QFileDialog& dialog = prepare(_folder, owner, QString(), [&] {
        auto* made = new QFileDialog(owner);
        made->setFileMode(QFileDialog::Directory);
        made->setOption(QFileDialog::ShowDirsOnly, true);
        return made;
    });
    return run(dialog);
}

}  // namespace host::platform
