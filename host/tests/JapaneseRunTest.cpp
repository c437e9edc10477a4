// The program started under a Japanese system locale (the test's environment, LC_ALL=ja_JP.UTF-8,
// set by CTest): Qt's own dialogs, here the host's file dialog, speak Japanese with the program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>

#include "Page/Keys/InitialOperationKey.h"
#include "i18n/LocaleSettings.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;

namespace {

// Adds nothing to the fixture; it only gives this run a suite name of its own.
class JapaneseRunTest : public ProgramWalkFixture {};

// The object name is the one inside Qt's own widget dialog. Without such a box the list stays
// empty and the check for the Japanese button fails.
QStringList buttonTexts(const QFileDialog* dialog) {
    QStringList texts;
    if (const auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
        for (const QAbstractButton* button : box->buttons()) texts << button->text();
    }
    return texts;
}

TEST_F(JapaneseRunTest, QtsOwnFileDialogSpeaksJapanese) {
    // Checked first, so that a wrong environment is not mistaken for a missing translation.
    ASSERT_EQ(QLocale::system().language(), QLocale::Japanese)
        << "run under a Japanese system locale (LC_ALL=ja_JP.UTF-8), as CTest does";
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    bool programJapanese = false;
    QStringList buttons;
    QString typeLabel;

    // The coroutine uses the locals by reference, so they and the lambda have to live until
    // runProgram returns.
    const auto run = [&]() -> QCoro::Task<> {
        // Leaving early keeps programJapanese false, which fails the test below.
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        programJapanese = app::LocaleSettings::instance().currentLocale() == app::AppLocale::ja;
        QFileDialog* dialog = nullptr;
        // Polled until the dialog is up; each call looks up the active modal widget again.
        const auto open = [&] {
            dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
        };
        if (!co_await Walk::until(open)) {
            walk.fail(QStringLiteral("no file dialog to choose the project"));
            co_return;
        }
        // The texts are copied while the dialog exists, because they are judged only after the
        // program has ended.
        buttons = buttonTexts(dialog);
        if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("fileTypeLabel"))) typeLabel = label->text();
        Walk::abandon();
    };
    EXPECT_EQ(runProgram(run), 0);
    EXPECT_FALSE(walk.failed());

    EXPECT_TRUE(programJapanese);
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("キャンセル"))) << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel"))) << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(typeLabel.toStdString(), "ファイルの種類:");
}

}  // namespace
