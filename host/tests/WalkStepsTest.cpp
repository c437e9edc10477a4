// The walk steps of tests/support/walk against a window of the test's own: what a step
// waits for, and that a step fails where the program shows something the walk did not expect.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "Page/Keys/WidgetKey.h"
#include "support/walk/ProgramWalk.h"

namespace {

// A side button that shows a page; what else its press brings up is the case's.
struct SideMenuWindow {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Editor"), &window);
    QWidget* page = new QWidget(&window);
    QPointer<QDialog> message;

    SideMenuWindow() {
        button->setObjectName(QStringLiteral("sideMenu.editor"));
        page->setObjectName(QStringLiteral("editorPage"));
        page->hide();
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(page);
        window.resize(300, 200);
        window.show();
    }
    // A modal message with one line and an OK button, shown after the press.
    void showMessage(const QString& line) {
        message = new QDialog(&window);
        auto* layout = new QVBoxLayout(message);
        auto* label = new QLabel(line, message);
        label->setObjectName(QStringLiteral("messageLine"));
        layout->addWidget(label);
        auto* ok = new QPushButton(QStringLiteral("OK"), message);
        QObject::connect(ok, &QPushButton::clicked, message, &QDialog::accept);
        layout->addWidget(ok);
        message->setModal(true);
        message->show();
    }
};

// Runs the step with its test failures noted rather than reported.
struct Outcome {
    bool result = false;
    QStringList failures;
};
template <class Step>
Outcome runStep(Step step) {
    Outcome outcome;
    testing::TestPartResultArray results;
    {
        const testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        outcome.result = QCoro::waitFor(step());
    }
    for (int i = 0; i < results.size(); ++i) outcome.failures << QString::fromStdString(results.GetTestPartResult(i).message());
    // A failed walk asks the application to leave its event loop (the program's, in a walk):
    // here that loop runs until the request comes, and the next step starts afresh.
    if (!outcome.failures.isEmpty()) QApplication::exec();
    return outcome;
}

}  // namespace

TEST(WalkSteps, VisitFailsOnAMessageShownOnTheWayToThePageAndNamesIt) {
    enum class Press { showsPage, showsPageAndMessage, showsMessageOnly };
    struct Case {
        const char* name;
        Press press;
        bool visited;
        const char* failure;  // what the failure says; none when visited
    };
    const Case cases[] = {
        {"the page alone", Press::showsPage, true, nullptr},
        {"a message over the page", Press::showsPageAndMessage, false,
         "visiting editorPage showed the message 'Failed to read the area.'"},
        // The message comes a little after the press, as a reply's would.
        {"a message instead of the page", Press::showsMessageOnly, false,
         "visiting editorPage showed the message 'Failed to read the area.'"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SideMenuWindow screen;
        QObject::connect(screen.button, &QPushButton::clicked, [&screen, press = c.press] {
            if (press != Press::showsMessageOnly) screen.page->show();
            const QString line = QStringLiteral("Failed to read the area.");
            if (press == Press::showsPageAndMessage) screen.showMessage(line);
            if (press == Press::showsMessageOnly) {
                QTimer::singleShot(50, &screen.window, [&screen, line] { screen.showMessage(line); });
            }
        });
        hostwalk::Walk walk(folder.path());
        const hostwalk::Shots shots;
        const Outcome outcome = runStep([&] {
            return hostwalk::visit(walk, app::WidgetKey(QStringLiteral("sideMenu.editor")), QStringLiteral("editorPage"),
                                   shots, QStringLiteral("editor"));
        });
        EXPECT_EQ(outcome.result, c.visited);
        EXPECT_EQ(walk.failed(), !c.visited);
        if (c.failure) {
            ASSERT_EQ(outcome.failures.size(), 1) << outcome.failures.join('\n').toStdString();
            EXPECT_TRUE(outcome.failures.front().contains(QString::fromLatin1(c.failure)))
                << outcome.failures.front().toStdString();
            // The failed walk closed what was open.
            EXPECT_TRUE(!screen.message || !screen.message->isVisible());
        } else {
            EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join('\n').toStdString();
        }
    }
}
