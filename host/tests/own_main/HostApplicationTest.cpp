// The program's application object: an exception out of an event handler neither ends the
// process nor goes unseen. This program runs under a host::HostApplication, as the program
// does, so it has its own entry point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <stdexcept>

#include "EngineProject.h"
#include "HostApplication.h"
#include "HostWindow.h"

namespace {

bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QDialog* openDialog(const QString& key) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->objectName() == key) return dialog;
    }
    return nullptr;
}

QStringList linesOf(const QDialog* dialog) {
    QStringList lines;
    for (const QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    return lines;
}

// What escapes a handler is reported with its text, and the loop runs the next event.
TEST(HostApplicationTest, AFailingHandlerIsReportedAndTheLoopGoesOn) {
    host::HostApplication* application = host::HostApplication::instance();
    ASSERT_NE(application, nullptr);
    QStringList reported;
    application->setReport([&reported](const QString& what) { reported << what; });
    QObject context;
    bool later = false;
    QTimer::singleShot(0, &context, [] { throw std::runtime_error("the handler failed"); });
    QTimer::singleShot(0, &context, [] { throw 42; });
    QTimer::singleShot(10, &context, [&later] { later = true; });
    EXPECT_TRUE(runUntil([&] { return later; }, 5000));
    EXPECT_EQ(reported, (QStringList{QStringLiteral("the handler failed"), QStringLiteral("unknown failure")}));
    application->setReport({});
}

// In the program's main window an exception out of a handler of `app`'s screen ends in the
// error dialog, and the program keeps running: the window stays, and the next failure is shown
// again once the dialog is closed.
TEST(HostApplicationTest, AFailingScreenHandlerEndsInTheErrorDialog) {
    host::HostWindow window(engine::EngineProject::standard(KO_PROGRAM_DIR, {}));
    ASSERT_TRUE(window.createAndShow(QStringLiteral("Korvane Ostrel"), QPoint(10, 10), QSize(1280, 720)))
        << window.errorString().toStdString();
    QWidget* page = nullptr;
    ASSERT_TRUE(runUntil([&] {
        page = window.findChild<QWidget*>(QStringLiteral("rootPage"));
        return page && page->isVisible();
    }));
    // The start offers its operation dialog; it is not part of this test.
    if (runUntil([] { return openDialog(QStringLiteral("operationSelectDialog")) != nullptr; }, 5000)) {
        openDialog(QStringLiteral("operationSelectDialog"))->reject();
    }

    for (const char* what : {"don't have such parameter", "a second failure"}) {
        SCOPED_TRACE(what);
        // A handler of the page that fails, as the area editor's did on an unknown parameter.
        QTimer::singleShot(0, page, [what] { throw std::invalid_argument(what); });
        QDialog* dialog = nullptr;
        ASSERT_TRUE(runUntil([&] { return (dialog = openDialog(QStringLiteral("unexpectedErrorDialog"))) != nullptr; }));
        const QStringList lines = linesOf(dialog);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_FALSE(lines[0].isEmpty());
        EXPECT_EQ(lines[1], QString::fromUtf8(what));
        EXPECT_TRUE(window.isVisible());
        auto* close = dialog->findChild<QAbstractButton*>();
        ASSERT_NE(close, nullptr);
        close->click();
        EXPECT_TRUE(runUntil([] { return openDialog(QStringLiteral("unexpectedErrorDialog")) == nullptr; }));
    }
    EXPECT_TRUE(window.isVisible());
    window.close();
    QCoreApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program keeps its preferences under the home folder: a fresh one for this run.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toUtf8());
    host::HostApplication application(argc, argv);
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
