// The platform's own file dialogs, answered as a user does: each kind of dialog
// outlives the choice it was shown for (its destruction, which writes its settings to
// disk and waits for its folder-listing thread, is not between the choice and what the
// choice starts), comes back in the folder of the last choice without the name typed
// then, and goes with the provider.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

#include "platform/QtFileDialogProvider.h"

namespace {

using host::platform::QtFileDialogProvider;

// What one open dialog looked like when it was answered.
struct Seen {
    QPointer<QFileDialog> dialog;
    QString typedName;
    QString folder;
};

// Answers the next file dialog that opens: `answer` types into it, then it is accepted
// (again until it closes: the dialog lists its folder in the background first).
void answerNextDialog(Seen& seen, std::function<void(QFileDialog&)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen, answer] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        if (!seen.dialog) {
            seen.dialog = dialog;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen.typedName = name ? name->text() : QStringLiteral("<no name field>");
            seen.folder = dialog->directory().absolutePath();
        }
        answer(*dialog);
        static_cast<QDialog*>(dialog)->accept();
        if (!dialog->isVisible()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

// The kinds of dialog, each asked through the provider with what a caller passes.
struct Kind {
    const char* name;
    std::function<std::optional<std::string>(QtFileDialogProvider&, QWidget*)> ask;
    bool typesAName;
    // The two choices made in a row: existing files to open, new files to save, a folder.
    const char* first;
    const char* second;
};

const Kind kKinds[] = {
    {"open", [](QtFileDialogProvider& p, QWidget* o) { return p.openFile(o, "Open", "QLX Files (*.qlx)"); }, true,
     "a.qlx", "b.qlx"},
    {"save", [](QtFileDialogProvider& p, QWidget* o) { return p.saveFile(o, "Project File (*.plom)", "plom"); },
     true, "first.plom", "second.plom"},
    {"folder", [](QtFileDialogProvider& p, QWidget* o) { return p.pickFolder(o); }, false, "sub", "sub"},
};

class QtFileDialogProviderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The dialogs' own settings go to a folder of this test alone.
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toUtf8());
        ASSERT_TRUE(files.isValid());
        for (const char* name : {"a.qlx", "b.qlx"}) {
            QFile file(files.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ASSERT_TRUE(QDir(files.path()).mkdir(QStringLiteral("sub")));
        owner.show();
    }

    // The answer for a kind: the folder, then a file name in it (a folder for the folder kind).
    std::function<void(QFileDialog&)> choose(const Kind& kind, const QString& name) {
        const QString folder = files.path();
        return [folder, name, typesAName = kind.typesAName](QFileDialog& dialog) {
            if (!typesAName) {
                dialog.setDirectory(QDir(folder).filePath(name));
                return;
            }
            dialog.setDirectory(folder);
            if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(name);
        };
    }

    QTemporaryDir home;
    QTemporaryDir files;
    QWidget owner;
};

TEST_F(QtFileDialogProviderTest, EachKindOfDialogOutlivesTheChoiceAndComesBackInItsFolderWithoutTheLastName) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto dialogs = std::make_unique<QtFileDialogProvider>();
        const QString first = QString::fromLatin1(kind.first);
        Seen firstSeen;
        answerNextDialog(firstSeen, choose(kind, first));
        const std::optional<std::string> chosen = kind.ask(*dialogs, &owner);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QFileInfo(QString::fromStdString(*chosen)).fileName(), first);
        // Right after the choice the dialog is still there, only hidden.
        ASSERT_TRUE(firstSeen.dialog);
        EXPECT_FALSE(firstSeen.dialog->isVisible());

        Seen secondSeen;
        const QString second = QString::fromLatin1(kind.second);
        answerNextDialog(secondSeen, choose(kind, second));
        const std::optional<std::string> again = kind.ask(*dialogs, &owner);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(QFileInfo(QString::fromStdString(*again)).fileName(), second);
        EXPECT_EQ(secondSeen.dialog.data(), firstSeen.dialog.data());
        if (kind.typesAName) {
            EXPECT_EQ(secondSeen.folder, QFileInfo(files.path()).absoluteFilePath());
            EXPECT_EQ(secondSeen.typedName, QString()) << "the name of the last choice is offered again";
        }
        QPointer<QFileDialog> kept = secondSeen.dialog;
        ASSERT_TRUE(kept);
        // The provider takes its dialogs with it; the owner stays.
        dialogs.reset();
        EXPECT_FALSE(kept);
    }
}

// A dialog made for another title (or filter) is a dialog of its own: the kept one gives
// way. A cancelled dialog answers nothing and is kept too.
TEST_F(QtFileDialogProviderTest, AnotherTitleGetsItsOwnDialogAndACancelChoosesNothing) {
    QtFileDialogProvider dialogs;
    Seen projects;
    answerNextDialog(projects, choose(kKinds[0], QStringLiteral("a.qlx")));
    ASSERT_TRUE(dialogs.openFile(&owner, "Open project", "QLX Files (*.qlx)").has_value());
    ASSERT_TRUE(projects.dialog);
    EXPECT_EQ(projects.dialog->windowTitle(), QStringLiteral("Open project"));

    Seen logs;
    answerNextDialog(logs, choose(kKinds[0], QStringLiteral("b.qlx")));
    ASSERT_TRUE(dialogs.openFile(&owner, "Open log", "QLX Files (*.qlx)").has_value());
    EXPECT_FALSE(projects.dialog);
    ASSERT_TRUE(logs.dialog);
    EXPECT_EQ(logs.dialog->windowTitle(), QStringLiteral("Open log"));

    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    });
    QPointer<QFileDialog> kept = logs.dialog;
    EXPECT_EQ(dialogs.openFile(&owner, "Open log", "QLX Files (*.qlx)"), std::nullopt);
    EXPECT_TRUE(kept);
}

}  // namespace
