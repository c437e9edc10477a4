/*
 * Each test starts the dialog's coroutine, drives the open dialog through its widgets, then waits
 * on the task for the answer: a model name after OK, or nullopt after Cancel. The test holds the
 * unfinished task while it clicks, so everything runs on one thread and the event loop must be
 * pumped by hand until the dialog appears. The tests cover the list offered, the model preselected
 * from the stored preference, and the answer given by mouse and by keyboard.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "Page/Model/ModelSelectDialog.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "SettingItem/DropdownBox.h"

using namespace app;

namespace {

// The model dialog once it is open; null when none appears in time.
ModelSelectDialog* waitForModelDialog() {
    QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The cast gives null both when no modal widget is active and when another kind is, so
        // either case just polls again until the three seconds are up.
        auto* dialog = qobject_cast<ModelSelectDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) return dialog;
        QThread::msleep(1);
    }
    return nullptr;
}

QStringList choicesOf(const ModelSelectDialog& dialog) {
    QStringList names;
    for (int i = 0; i < dialog.modelBox()->count(); ++i) names.append(dialog.modelBox()->itemText(i));
    return names;
}

// A new fixture is built for each test, so each one starts with its own directory and no model
// stored by another test.
class ModelSelectDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
    }
    void storeModel(const QString& name) {
        ASSERT_TRUE(QCoro::waitFor(preferences->selectedSensorModel().setValue(name)));
    }

    QTemporaryDir dir;
    // Declared after dir because members are built in order and destroyed in reverse: the
    // directory exists before the path is formed and outlives the provider.
    std::unique_ptr<SharedPreferencesProvider> preferences =
        std::make_unique<SharedPreferencesProvider>(dir.filePath(QStringLiteral("preferences.kop")));
    QWidget window;
};

}  // namespace

TEST_F(ModelSelectDialogTest, OffersOnlyModelsWithAPluginInTableOrder) {
    EXPECT_EQ(ModelSelectDialog::supportedModelNames(), (QStringList{"KRX-62TBN", "KRX-62TBM"}));
    auto task = ModelSelectDialog::show(&window, *preferences);
    auto* dialog = waitForModelDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->objectName(), ModelSelectDialog::dialogKey());
    EXPECT_EQ(choicesOf(*dialog), (QStringList{"KRX-62TBN", "KRX-62TBM"}));
    EXPECT_TRUE(dialog->findChild<QLabel*>() && dialog->findChild<QLabel*>()->text() == "Select a model.");
    EXPECT_EQ(dialog->okButton()->text(), "OK");
    EXPECT_EQ(dialog->cancelButton()->text(), "Cancel");
    dialog->cancelButton()->click();
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
}

TEST_F(ModelSelectDialogTest, PreselectsTheStoredModelOnlyWhileItIsOffered) {
    const struct {
        QString stored;
        QString preselected;
    } cases[] = {
        {"", "KRX-62TBN"},
        {"KRX-62TBM", "KRX-62TBM"},
        {"KRX-62TBN", "KRX-62TBN"},
        {"VNT-91DF", "KRX-62TBN"},
        {"krx-62tbm", "KRX-62TBN"},
    };
    // Only an exact, offered name is preselected; an empty, unlisted or differently cased one
    // falls back to the first entry, so "krx-62tbm" gives "KRX-62TBN". Each pass finishes its task
    // before the next dialog opens.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        storeModel(c.stored);
        auto task = ModelSelectDialog::show(&window, *preferences);
        auto* dialog = waitForModelDialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->modelBox()->currentText(), c.preselected);
        // OK without a pick answers the preselected model.
        dialog->okButton()->click();
        EXPECT_EQ(QCoro::waitFor(task), std::optional(c.preselected));
    }
}

TEST_F(ModelSelectDialogTest, AnswersThePickedModelAndNothingWhenCancelled) {
    {
        auto task = ModelSelectDialog::show(&window, *preferences);
        auto* dialog = waitForModelDialog();
        ASSERT_TRUE(dialog);
        dialog->modelBox()->setCurrentIndex(1);
        dialog->modelBox()->setCurrentIndex(-1);  // a pick of nothing keeps the choice
        EXPECT_EQ(dialog->currentChoice(), "KRX-62TBM");
        dialog->okButton()->click();
        EXPECT_EQ(QCoro::waitFor(task), std::optional<QString>("KRX-62TBM"));
    }
    {
        auto task = ModelSelectDialog::show(&window, *preferences);
        auto* dialog = waitForModelDialog();
        ASSERT_TRUE(dialog);
        // Moves off the preselected entry first, so a cancel that let the pick through would
        // answer "KRX-62TBM" instead of nullopt.
        dialog->modelBox()->setCurrentIndex(1);
        dialog->cancelButton()->click();
        EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
    }
    {
        // Return in the drop-down, the choice made by the arrows: OK answers.
        auto task = ModelSelectDialog::show(&window, *preferences);
        auto* dialog = waitForModelDialog();
        ASSERT_TRUE(dialog);
        dialog->modelBox()->setFocus();
        const QString second = dialog->modelBox()->itemText(1);
        // One Down reaches index 1 only because the dialog opens at index 0. That relies on the
        // first block's accepted "KRX-62TBM" not having been stored.
        QTest::keyClick(dialog->modelBox(), Qt::Key_Down);
        ASSERT_EQ(dialog->currentChoice(), second);
        QTest::keyClick(dialog->modelBox(), Qt::Key_Return);
        // The wait below ends only once the dialog is answered, so a dialog still open is recorded
        // as a failure and cancelled rather than left to hang the test.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "Return in the drop-down left the dialog open";
            dialog->cancelButton()->click();
        }
        EXPECT_EQ(QCoro::waitFor(task), std::optional<QString>(second));
    }
    // The dialog itself stores nothing.
    EXPECT_EQ(QCoro::waitFor(preferences->selectedSensorModel().getValue()), QString());
}
