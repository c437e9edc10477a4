/*
 * Calls the C entry point korvane_app_main with a start context built on the stack and checks that
 * the returned widget is the application frame with the root page beneath it.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "AppEntry.h"
#include "Messenger.h"

extern "C" QWidget* korvane_app_main(const engine::AppStartContext* context);

TEST(AppEntry, ReturnsTheApplicationFrameHoldingTheRootPage) {
    engine::Messenger messenger;
    engine::AppStartContext context{&messenger, {"--ignored"}, "/tmp"};
    std::unique_ptr<QWidget> root(korvane_app_main(&context));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->objectName(), QStringLiteral("appWidget"));
    EXPECT_NE(root->findChild<QWidget*>(QStringLiteral("rootPage")), nullptr);
}
