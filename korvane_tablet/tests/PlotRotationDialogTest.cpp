// The plot rotation dialog offscreen: the opening angle, live turning and the set-to-zero button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

#include "Page/Main/Dialog/PlotRotationDialog.h"
#include "Page/Main/UnhandledError.h"
#include "SettingItem/SettingNumericUpDown.h"
#include "app/Translations.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;
using app::test::waitForModal;

namespace {

// The parent window is shown before each test, and every angle passed to operation is appended to
// turned in call order, so tests can check both the values and the number of turns.
struct PlotRotationDialogTest : ::testing::Test {
    void SetUp() override {
        Translations::setCurrentLocale(AppLocale::en);
        window.resize(800, 600);
        window.show();
    }
    // The picture test ends in Japanese, so English is put back for whatever test runs next.
    void TearDown() override { Translations::setCurrentLocale(AppLocale::en); }

    QWidget window;
    std::vector<double> turned;
    // A coroutine with nothing to wait for: it runs straight through when called, so the angle is
    // recorded before the caller gets its task back.
    PlotRotationDialog::AngleOperation operation = [this](double degrees) -> QCoro::Task<> {
        turned.push_back(degrees);
        co_return;
    };
};

TEST_F(PlotRotationDialogTest, AngleIsHeldWithinOneTurnAtOneDecimal) {
    EXPECT_EQ(PlotRotationDialog::normalizeAngle(-30), 330.0);
    EXPECT_EQ(PlotRotationDialog::normalizeAngle(45), 45.0);
    EXPECT_EQ(PlotRotationDialog::normalizeAngle(-0.0), 0.0);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked by itself. -0.01 rounds
    // to zero at one decimal and must not keep its minus sign.
    EXPECT_FALSE(std::signbit(PlotRotationDialog::normalizeAngle(-0.01)));
    // 359.96 rounds to 360.0, a full turn, so the result has to wrap to 0.0 after rounding as
    // well.
    EXPECT_EQ(PlotRotationDialog::normalizeAngle(359.96), 0.0);
    // Two full turns come off 720.25, and the remaining 0.25 rounds up to 0.3.
    EXPECT_EQ(PlotRotationDialog::normalizeAngle(720.25), 0.3);
}

TEST_F(PlotRotationDialogTest, OpensAtTheViewAngleAndSetToZeroTurnsAtOnce) {
    PlotRotationDialog dialog(&window, operation, -45);
    // The task stays unfinished while the dialog is open; its result is collected after OK is
    // clicked.
    auto task = dialog.show();
    QDialog* shown = waitForModal();
    ASSERT_NE(shown, nullptr);
    auto* field = shown->findChild<inputs::SettingNumericUpDown*>(QStringLiteral("plotRotation.angle"));
    EXPECT_EQ(field->field()->text(), "315.0");
    shown->findChild<QPushButton*>(QStringLiteral("plotRotation.setToZero"))->click();
    EXPECT_EQ(field->field()->text(), "0.0");
    EXPECT_EQ(turned, std::vector<double>({0.0}));
    dialog.openDialog()->okButton()->click();
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
    // OK turns the plot once more with the angle in the field, hence the second 0.0.
    EXPECT_EQ(turned, std::vector<double>({0.0, 0.0}));
}

// A turn that fails unexpectedly, from the zero button and from OK: each failure is shown in the
// error dialog, and OK still closes the dialog instead of leaving its buttons disabled.
TEST_F(PlotRotationDialogTest, ATurnThatFailsIsShownAndOkStillCloses) {
    int calls = 0;
    PlotRotationDialog::AngleOperation failing = [&calls](double) -> QCoro::Task<> {
        ++calls;
        throw std::runtime_error("the plot could not be turned");
        // Never reached, but it makes the lambda a coroutine, so the exception travels in the task
        // instead of leaving the call itself.
        co_return;
    };
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        // The cast gives both returns the same type, which the lambda's deduced return type
        // requires.
        return static_cast<QDialog*>(nullptr);
    };
    const auto closeError = [&] {
        QStringList lines;
        for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine"))) {
            lines << label->text();
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("the plot could not be turned"))) << lines.join('|').toStdString();
        errorDialog()->findChild<QAbstractButton*>()->click();
        // Waits until the error dialog is gone, so the search after OK cannot find the one from
        // the zero button. A failed ASSERT here leaves only this lambda.
        ASSERT_TRUE(runUntil([] { return !UnhandledError::isShowing(); }));
    };

    PlotRotationDialog dialog(&window, failing, 10);
    auto task = dialog.show();
    QDialog* shown = waitForModal();
    ASSERT_NE(shown, nullptr);
    shown->findChild<QPushButton*>(QStringLiteral("plotRotation.setToZero"))->click();
    ASSERT_TRUE(runUntil([&] { return errorDialog() != nullptr; }));
    closeError();

    dialog.openDialog()->okButton()->click();
    ASSERT_TRUE(runUntil([&] { return task.isReady(); }));
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
    ASSERT_TRUE(runUntil([&] { return errorDialog() != nullptr; }));
    closeError();
    EXPECT_EQ(calls, 2);
}

// KO_DIALOG_SHOTS=<folder> writes pictures in both languages there.
TEST_F(PlotRotationDialogTest, PicturesInBothLanguages) {
    const QString folder = qEnvironmentVariable("KO_DIALOG_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KO_DIALOG_SHOTS not set";
    QDir().mkpath(folder);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        Translations::setCurrentLocale(locale);
        PlotRotationDialog dialog(&window, operation, 30);
        auto task = dialog.show();
        QDialog* shown = waitForModal();
        ASSERT_NE(shown, nullptr);
        // The condition never holds, so this only lets events run up to the limit before the
        // picture is taken.
        runUntil([] { return false; }, 50);
        EXPECT_TRUE(shown->grab().save(
            QStringLiteral("%1/plotRotation-%2.png").arg(folder, locale == AppLocale::en ? "en" : "ja")));
        dialog.openDialog()->cancelButton()->click();
        QCoro::waitFor(task);
    }
}

}  // namespace
