// The area rotation dialog offscreen: the confirmation it asks for and what OK and Cancel do.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QDir>
#include <QPushButton>

#include "Page/Main/Dialog/AreaRotationDialog.h"
#include "app/Translations.h"
#include "support/DialogAnswerer.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;
using app::test::waitForModal;

namespace {

struct AreaRotationDialogTest : ::testing::Test {
    void SetUp() override {
        // The locale is shared by the whole program and the expected lines are English, so it is
        // set before each test and put back after it.
        Translations::setCurrentLocale(AppLocale::en);
        window.resize(800, 600);
        window.show();
    }
    void TearDown() override { Translations::setCurrentLocale(AppLocale::en); }

    QWidget window;
    std::vector<double> applied;
    // Records the angle and finishes without suspending, so a test can compare the applied angles
    // as soon as the dialog's task is done.
    AreaRotationDialog::Apply apply = [this](double degrees) -> QCoro::Task<> {
        applied.push_back(degrees);
        co_return;
    };
};

TEST_F(AreaRotationDialogTest, ConfirmationLinesFollowTheRegionKinds) {
    EXPECT_EQ(AreaRotationDialog::confirmLines(90, false, false),
              QStringList({"Rotate the area by 90.0 °. Check all areas."}));
    // With both flags set the two notes follow the question in this order; with neither, only the
    // question is asked. The angle is written with one decimal.
    EXPECT_EQ(AreaRotationDialog::confirmLines(-12.5, true, true),
              QStringList({"Rotate the area by -12.5 °. Check all areas.",
                           "*Areas created by rectangles are converted to polygons.",
                           "*Regions with more than 31 vertices are not rotated."}));
    EXPECT_EQ(AreaRotationDialog::roundAngle(-0.04), 0.0);
    // -0.0 equals 0.0, so the comparison above would accept it; the sign is checked separately
    // because a negative zero would be written as "-0.0".
    EXPECT_FALSE(std::signbit(AreaRotationDialog::roundAngle(-0.04)));
    EXPECT_EQ(AreaRotationDialog::roundAngle(33.36), 33.4);
}

// OK with the untouched angle still asks, and the confirmed rotation by 0 is applied; a declined
// confirmation closes the dialog too and rotates nothing; Cancel gives false.
TEST_F(AreaRotationDialogTest, OkAsksAndAppliesOnlyWhenConfirmed) {
    struct Case {
        bool confirm;
        std::vector<double> applied;
    };
    for (const Case& c : {Case{true, {0.0}}, Case{false, {}}}) {
        applied.clear();
        test::DialogAnswerer answerer(&window);
        // Button 0 confirms and button 1 declines. The answerer is set up before OK is clicked,
        // since the confirmation appears while the task is being waited for.
        answerer.chooseButton = [&c](const test::DialogAnswerer::Alert&) { return c.confirm ? 0 : 1; };
        AreaRotationDialog dialog(&window, apply, false, false);
        // The task stays pending while the dialog is open, so the test first waits for the modal
        // window, then clicks, and only then waits for the result.
        auto task = dialog.show();
        ASSERT_NE(waitForModal(), nullptr);
        dialog.openDialog()->okButton()->click();
        // True in both cases: the result says that OK was pressed, not that the area was rotated.
        // Only the applied list tells the two apart.
        EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(true));
        EXPECT_EQ(applied, c.applied);
        ASSERT_EQ(answerer.alerts.size(), 1u);
        EXPECT_EQ(answerer.alerts[0].lines, QStringList({"Rotate the area by 0.0 °. Check all areas."}));
    }
    AreaRotationDialog dialog(&window, apply, false, false);
    auto task = dialog.show();
    ASSERT_NE(waitForModal(), nullptr);
    dialog.openDialog()->cancelButton()->click();
    EXPECT_EQ(QCoro::waitFor(task), std::optional<bool>(false));
}

// KO_DIALOG_SHOTS=<folder> writes pictures in both languages there.
TEST_F(AreaRotationDialogTest, PicturesInBothLanguages) {
    const QString folder = qEnvironmentVariable("KO_DIALOG_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KO_DIALOG_SHOTS not set";
    QDir().mkpath(folder);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        // Set before the dialog is built, so that its texts are made in this language.
        Translations::setCurrentLocale(locale);
        AreaRotationDialog dialog(&window, apply, true, true);
        auto task = dialog.show();
        QDialog* shown = waitForModal();
        ASSERT_NE(shown, nullptr);
        // The condition is never met, so this simply runs the event loop for 50 ms and lets the
        // dialog paint itself before the picture is taken.
        runUntil([] { return false; }, 50);
        EXPECT_TRUE(shown->grab().save(
            QStringLiteral("%1/areaRotation-%2.png").arg(folder, locale == AppLocale::en ? "en" : "ja")));
        // The dialog is closed and its task finished before both go out of scope and the next
        // language starts.
        dialog.openDialog()->cancelButton()->click();
        QCoro::waitFor(task);
    }
}

}  // namespace
