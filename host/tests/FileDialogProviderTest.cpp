// Qt's file dialogs as the program shows them: a choice answered, and the history that Qt keeps
// for its dialogs written to the user's settings only when the dialogs go, not after every
// choice (that write waits for the disk, on the window's thread).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "platform/QtFileDialogProvider.h"

namespace {

// Answers the next file dialog that comes up with `file`, again until it closes (it lists its
// folder in the background and may not take the answer at once).
void answerNextDialog(const QString& file) {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        dialog->setDirectory(QFileInfo(file).absolutePath());
        dialog->selectFile(file);
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(QFileInfo(file).fileName());
        }
        static_cast<QDialog*>(dialog)->accept();
        if (!dialog->isVisible()) timer->deleteLater();
    });
    timer->start(20);
}

TEST(FileDialogProvider, ChoicesAreAnsweredAndQtsHistoryIsWrittenOnlyWhenTheDialogsGo) {
    QTemporaryDir settings;
    QTemporaryDir files;
    ASSERT_TRUE(settings.isValid() && files.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    const QString history = QDir(settings.path()).filePath(QStringLiteral("QtProject.conf"));

    const QString first = QDir(files.path()).filePath(QStringLiteral("first.plom"));
    const QString second = QDir(files.path()).filePath(QStringLiteral("second.plom"));
    for (const QString& file : {first, second}) {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }

    QWidget owner;
    owner.show();
    auto dialogs = std::make_unique<host::platform::QtFileDialogProvider>();
    answerNextDialog(first);
    EXPECT_EQ(dialogs->openFile(&owner, "Open", "Project File (*.plom)"), first.toStdString());
    answerNextDialog(second);
    EXPECT_EQ(dialogs->openFile(&owner, "Open", "Project File (*.plom)"), second.toStdString());
    const QString saved = QDir(files.path()).filePath(QStringLiteral("saved.plom"));
    answerNextDialog(saved);
    EXPECT_EQ(dialogs->saveFile(&owner, "Project File (*.plom)", "plom"), saved.toStdString());
    EXPECT_FALSE(QFile::exists(history)) << "the dialogs wrote their history after a choice";

    dialogs.reset();
    EXPECT_TRUE(QFile::exists(history)) << "the dialogs' history was not kept";
}

// A dialog of an owner that went is not used again: the next choice gets a dialog of its own.
TEST(FileDialogProvider, AnOwnerThatWentTakesItsDialogWithIt) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString file = QDir(files.path()).filePath(QStringLiteral("log.qlx"));
    {
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    host::platform::QtFileDialogProvider dialogs;
    for (int owners = 0; owners < 2; ++owners) {
        QWidget owner;
        owner.show();
        answerNextDialog(file);
        EXPECT_EQ(dialogs.openFile(&owner, "Open", "Log File (*.qlx)"), file.toStdString()) << owners;
    }
}

// While a path is typed and its list of completions has the keyboard, Qt's dialog selects the
// folders the path passes through in its list and leaves them selected. The typed path is what
// Return chooses, for opening and for saving; the dialog does not go into a folder instead.
TEST(FileDialogProvider, ATypedPathIsChosenOverAFolderLeftSelectedInTheList) {
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("sub")));
    const QString existing = QDir(files.path()).filePath(QStringLiteral("chosen.plom"));
    {
        QFile made(existing);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString fresh = QDir(files.path()).filePath(QStringLiteral("fresh.plom"));
    host::platform::QtFileDialogProvider dialogs;
    QWidget owner;
    owner.show();
    int tries = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (++tries > 250) {
            dialog->reject();
            return;
        }
        dialog->setDirectory(files.path());
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!list || !name || !list->model() || !list->selectionModel()) return;
        // The folder's row, once the folder is listed.
        QModelIndex folder;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = list->model()->index(row, 0, list->rootIndex());
            if (index.data().toString() == QStringLiteral("sub")) folder = index;
        }
        if (!folder.isValid()) return;
        const QString typed = dialog->acceptMode() == QFileDialog::AcceptOpen ? existing : fresh;
        name->setText(typed);
        list->selectionModel()->select(folder, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        static_cast<QDialog*>(dialog)->accept();
    });
    answer.start(20);
    EXPECT_EQ(dialogs.openFile(&owner, "Open", "Project File (*.plom)"), existing.toStdString());
    tries = 0;
    EXPECT_EQ(dialogs.saveFile(&owner, "Project File (*.plom)", "plom"), fresh.toStdString());
}

}  // namespace
