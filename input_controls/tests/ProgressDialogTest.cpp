/*
 * Runs coroutine operations behind modal progress dialogs and checks what the caller gets when the
 * operation ends, fails or is canceled, or when other code closes the dialog. Tasks with one value
 * go through the circular dialog; sequences of bool go through the line dialog, which counts the
 * steps and returns a state. Sleeps inside the operations fix the order of events: a test that
 * acts on an open dialog needs a delay long enough to find it first. QCoro::waitFor then runs the
 * event loop until the result is there.
 */
#include <chrono>
#include <stdexcept>

#include <QApplication>
#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include "Dialog/Extension/CircularProgressDialog.h"
#include "Dialog/Extension/FutureBoolExt.h"
#include "Dialog/Extension/FutureObjectExt.h"
#include "Dialog/Extension/LineProgressDialog.h"
#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/Extension/StreamBoolExt.h"
#include "support/DialogTestHelpers.h"

using namespace inputs;
using namespace std::chrono_literals;
using inputs::test::runUntil;
using inputs::test::waitForModal;

namespace {

// `finished` may be null. Otherwise it must outlive the operation, which writes to it after the
// delay even if the caller has long had its answer.
QCoro::Task<bool> delayedBool(bool value, std::chrono::milliseconds delay, bool* finished) {
    co_await QCoro::sleepFor(delay);
    if (finished) *finished = true;
    co_return value;
}

QCoro::Task<bool> failingBool(std::chrono::milliseconds delay) {
    // The exception comes after the first suspension, so it is kept in the task and thrown again
    // where the task is awaited.
    co_await QCoro::sleepFor(delay);
    throw std::runtime_error("link lost");
}

QCoro::Task<int> delayedInt(int value, std::chrono::milliseconds delay) {
    co_await QCoro::sleepFor(delay);
    co_return value;
}

QCoro::Task<int> failingInt() {
    co_await QCoro::sleepFor(5ms);
    throw std::runtime_error("no reply");
}

// Yields the given results one by one, `delay` before each; counts the items it
// started producing.
QCoro::AsyncGenerator<bool> steps(std::vector<bool> results, std::chrono::milliseconds delay, int* started) {
    // `results` is taken by value because the generator goes on after its caller's expression has
    // ended; a reference to a temporary list would dangle.
    for (bool result : results) {
        // Counted before the sleep, so a step that is begun but never yielded is included.
        if (started) ++*started;
        co_await QCoro::sleepFor(delay);
        co_yield result;
    }
}

QCoro::AsyncGenerator<bool> failingSteps() {
    co_await QCoro::sleepFor(2ms);
    // One good result goes out before the failure, so a run over this sequence has received
    // exactly 1.
    co_yield true;
    throw std::runtime_error("broken");
}

// QCoro::waitFor does not return when the awaited task fails; this turns the
// failure into a value.
template <class T>
QCoro::Task<std::string> failureOf(QCoro::Task<T> task) {
    // co_await throws the task's exception here, and its text becomes the result. An empty string
    // means that the task did not fail.
    try {
        co_await std::move(task);
    } catch (const std::exception& e) {
        co_return std::string(e.what());
    }
    co_return std::string();
}

// Counts the progress dialogs that have been shown.
class ShowCounter : public QObject {
public:
    // A filter on the application object sees the events of the program's widgets, so the counter
    // must exist before the dialog is opened.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<RouteDialog*>(watched)) ++shown;
        // Returning false lets the event go on to its receiver; the counter only watches.
        return false;
    }
    int shown = 0;
};

class ProgressDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(800, 600);
        window.show();
    }
    QWidget window;
};

TEST_F(ProgressDialogTest, BoolProgressAnswersTheOperationsValue) {
    for (bool value : {true, false}) {
        auto task = FutureBoolExt::showCircularProgress(delayedBool(value, 20ms, nullptr), &window, "Connecting");
        EXPECT_EQ(QCoro::waitFor(task), value);
    }
}

TEST_F(ProgressDialogTest, AnOperationThatHasAlreadyEndedStillShowsTheDialog) {
    // The dialog may be gone again before waitForModal could find it, so its Show events are
    // counted instead.
    ShowCounter counter;
    auto task = FutureBoolExt::showCircularProgress(delayedBool(true, 0ms, nullptr), &window, "Quick");
    EXPECT_TRUE(QCoro::waitFor(task));
    EXPECT_EQ(counter.shown, 1);
}

TEST_F(ProgressDialogTest, BoolProgressFailureGoesToOnErrorAndAnswersFalse) {
    std::string error;
    CircularProgressOptions options;
    // The failure arrives as an exception_ptr, so it has to be thrown again to read its text. The
    // caller itself sees only false.
    options.onError = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            error = ex.what();
        }
    };
    auto task = FutureBoolExt::showCircularProgress(failingBool(10ms), &window, "Connecting", {}, options);
    EXPECT_FALSE(QCoro::waitFor(task));
    EXPECT_EQ(error, "link lost");
}

TEST_F(ProgressDialogTest, CancelAnswersFalseAndTheOperationRunsOn) {
    bool finished = false;
    int canceled = 0;
    CircularProgressOptions options;
    options.visibleCancel = true;
    options.onCanceled = [&] { ++canceled; };
    // The 400 ms leave time to find the dialog and click Cancel before the operation ends by
    // itself.
    auto task = FutureBoolExt::showCircularProgress(delayedBool(true, 400ms, &finished), &window, "Rebooting",
                                                    QStringLiteral("RebootProgress"), options);
    auto* dialog = qobject_cast<CircularProgressDialog*>(waitForModal());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "RebootProgress");
    inputs::test::grabIfAsked(dialog, "progress_circular_cancel");
    dialog->cancelButton()->click();
    EXPECT_FALSE(QCoro::waitFor(task));
    EXPECT_EQ(canceled, 1);
    // Cancel ends only the caller's wait. The operation is still asleep at this point and sets
    // `finished` later.
    EXPECT_FALSE(finished);
    // This wait also keeps the local `finished` alive until the operation has written to it.
    EXPECT_TRUE(runUntil([&] { return finished; }));
}

TEST_F(ProgressDialogTest, CancelButtonVisibility) {
    {
        auto task = FutureBoolExt::showCircularProgress(delayedBool(true, 30ms, nullptr), &window, "a");
        auto* dialog = qobject_cast<CircularProgressDialog*>(waitForModal());
        ASSERT_NE(dialog, nullptr);
        // Without visibleCancel the button is not created at all, so cancelButton() can be null
        // for a circular dialog. The line dialog below has one by default.
        EXPECT_EQ(dialog->cancelButton(), nullptr);
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
        inputs::test::grabIfAsked(dialog, "progress_circular");
        // Waiting here closes this dialog before the next block looks for its own.
        QCoro::waitFor(task);
    }
    {
        auto task = FutureObjectExt::showCircularProgress(delayedInt(1, 30ms), &window, "b");
        auto* dialog = waitForModal();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
        QCoro::waitFor(task);
    }
    {
        auto task = StreamBoolExt::showLineProgress(steps({true}, 30ms, nullptr), &window, 1, "c");
        auto* dialog = qobject_cast<LineProgressDialog*>(waitForModal());
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(dialog->cancelButton(), nullptr);
        QCoro::waitFor(task);
    }
}

TEST_F(ProgressDialogTest, EscapeDoesNotCloseAProgress) {
    auto task = FutureBoolExt::showCircularProgress(delayedBool(false, 300ms, nullptr), &window, "a");
    QDialog* dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // QDialog normally rejects on Escape. The event is handled before sendEvent returns, so
    // visibility can be checked at once.
    QApplication::sendEvent(dialog, &escape);
    EXPECT_TRUE(dialog->isVisible());
    // The false comes from the operation; a dialog closed from outside would have answered true,
    // as the next test shows.
    EXPECT_FALSE(QCoro::waitFor(task));
}

TEST_F(ProgressDialogTest, BoolProgressClosedByOtherCodeAnswersTrue) {
    auto task = FutureBoolExt::showCircularProgress(delayedBool(false, 200ms, nullptr), &window, "a");
    waitForModal()->reject();
    // The operation itself would give false after 200 ms, so true can only come from the closing.
    EXPECT_TRUE(QCoro::waitFor(task));
}

TEST_F(ProgressDialogTest, ObjectProgressGivesTheValueOrFails) {
    auto task = FutureObjectExt::showCircularProgress(delayedInt(42, 10ms), &window, "Reading", QStringLiteral("Key"));
    EXPECT_EQ(QCoro::waitFor(task), 42);
    auto failing = FutureObjectExt::showCircularProgress(failingInt(), &window, "Reading");
    // An object has no value that could mean failure, so the exception reaches the caller;
    // failureOf turns it into text.
    EXPECT_EQ(QCoro::waitFor(failureOf(std::move(failing))), "no reply");
    // The dialog may close slightly after the task has failed, so this polls instead of checking
    // once.
    EXPECT_TRUE(runUntil([] { return QApplication::activeModalWidget() == nullptr; }));
}

TEST_F(ProgressDialogTest, LineProgressReportsWhetherEveryStepSucceeded) {
    struct Case { std::vector<bool> results; bool allSucceeded; };
    // A false step does not stop the run: {true, false, true} still receives 3 results but counts
    // as not succeeded. An empty sequence succeeds.
    const std::vector<Case> cases = {{{true, false, true}, false}, {{}, true}, {{true, true}, true},
                                     {{false}, false}};
    for (const auto& c : cases) {
        auto task = StreamBoolExt::showLineProgress(steps(c.results, 2ms, nullptr), &window,
                                                    static_cast<int>(c.results.size()), "Writing");
        const LineProgressState state = QCoro::waitFor(task);
        EXPECT_EQ(state.allSucceeded, c.allSucceeded);
        EXPECT_FALSE(state.canceled);
        EXPECT_EQ(state.received, static_cast<int>(c.results.size()));
        EXPECT_EQ(state.completedAll(), c.allSucceeded);
    }
}

TEST_F(ProgressDialogTest, LineProgressCountsByPerIncrementAndCancelStopsTheProducer) {
    int started = 0;
    // Five quick steps, then a slow sixth; the seventh must never start.
    auto producer = [](int* started) -> QCoro::AsyncGenerator<bool> {
        for (int i = 0; i < 12; ++i) {
            // The counter is a parameter and not a capture, because parameters are copied into the
            // coroutine's frame while captures stay in the lambda object.
            ++*started;
            co_await QCoro::sleepFor(i < 5 ? 2ms : 400ms);
            co_yield true;
        }
    };
    LineProgressOptions options;
    options.perIncrement = 2;
    auto task = StreamBoolExt::showLineProgress(producer(&started), &window, 10, "Writing", options);
    auto* dialog = qobject_cast<LineProgressDialog*>(waitForModal());
    ASSERT_NE(dialog, nullptr);
    auto* count = dialog->findChild<QLabel*>("progressCount");
    // The generator goes on only when the next item is asked for, so a sixth start means that five
    // results have been taken. With perIncrement 2 they count as 5 / 2 = 2 whole increments.
    ASSERT_TRUE(runUntil([&] { return started == 6; }));
    EXPECT_EQ(count->text(), "2 / 10");
    EXPECT_EQ(dialog->findChild<QProgressBar*>("progressBar")->value(), 200);
    inputs::test::grabIfAsked(dialog, "progress_line");
    dialog->cancelButton()->click();
    const LineProgressState state = QCoro::waitFor(task);
    EXPECT_TRUE(state.canceled);
    // No received step was false, so allSucceeded stays true after a cancel; completedAll is the
    // value that tells a full run from a broken-off one.
    EXPECT_TRUE(state.allSucceeded);
    EXPECT_FALSE(state.completedAll());
    EXPECT_EQ(state.received, 5);
    inputs::test::spin(20);
    EXPECT_EQ(started, 6);
}

TEST_F(ProgressDialogTest, LineProgressWithTotalZeroShowsZeroOfZero) {
    auto task = StreamBoolExt::showLineProgress(steps({true, true}, 40ms, nullptr), &window, 0, "Nothing");
    // The dialog can be deleted while runUntil runs the event loop, so a QPointer is used and
    // tested in the condition below.
    QPointer<QDialog> dialog = waitForModal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel*>("progressCount")->text(), "0 / 0");
    EXPECT_EQ(dialog->findChild<QProgressBar*>("progressBar")->value(), 0);
    // The count goes on past a total of 0, while the bar stays at 0.
    ASSERT_TRUE(runUntil([&] { return dialog && dialog->findChild<QLabel*>("progressCount")->text() == "1 / 0"; }));
    EXPECT_EQ(dialog->findChild<QProgressBar*>("progressBar")->value(), 0);
    EXPECT_TRUE(QCoro::waitFor(task).completedAll());
}

TEST_F(ProgressDialogTest, LineProgressRejectsPerIncrementBelowOneBeforeOpening) {
    LineProgressOptions options;
    options.perIncrement = 0;
    auto task = StreamBoolExt::showLineProgress(steps({true}, 1ms, nullptr), &window, 1, "x", options);
    // The bad option is refused before a dialog opens. The error is held in the task and appears
    // only when that is awaited.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QCoro::waitFor(failureOf(std::move(task))), "1以上の値を設定してください");
}

TEST_F(ProgressDialogTest, AFailingSequenceEndsTheRunAsFailed) {
    auto task = StreamBoolExt::showLineProgress(failingSteps(), &window, 3, "x");
    const LineProgressState state = QCoro::waitFor(task);
    // Unlike the object progress, a failure here does not throw at the caller; it is reported in
    // the state, with the one result received before it.
    EXPECT_TRUE(state.failed);
    EXPECT_FALSE(state.allSucceeded);
    EXPECT_EQ(state.received, 1);
}

TEST_F(ProgressDialogTest, SafetyPopClosesOnlyTheContextsOwnDialog) {
    // The window is not a dialog, so there is nothing to close and the call leaves it open.
    NavigatorExt::safetyPop(&window, QVariant(true));
    EXPECT_TRUE(window.isVisible());

    auto* lower = new RouteDialog(&window);
    auto* inLower = new QWidget(lower);
    auto lowerTask = RouteDialog::run(lower);
    auto* upper = new RouteDialog(&window);
    auto upperTask = RouteDialog::run(upper);
    // A late close from the lower dialog must not take the upper one down.
    NavigatorExt::safetyPop(inLower, QVariant(7));
    EXPECT_TRUE(upper->isVisible());
    const auto lowerResult = QCoro::waitFor(lowerTask);
    ASSERT_TRUE(lowerResult.has_value());
    EXPECT_EQ(lowerResult->toInt(), 7);
    upper->reject();
    // A dialog closed by reject gives an empty optional, which the caller can tell apart from a
    // passed value.
    EXPECT_FALSE(QCoro::waitFor(upperTask).has_value());
}

}  // namespace
