#include <gtest/gtest.h>

#include "Messenger.h"

using engine::Messenger;

TEST(Messenger, DeliversToTheBoundHandlerAndRepliesEmptyWithoutOne) {
    Messenger messenger;
    QByteArray answer = "unset";
    messenger.send("Nobody", "x", [&](const QByteArray& r) { answer = r; });
    EXPECT_TRUE(answer.isEmpty());

    messenger.setMessageHandler("Echo", [](const QByteArray& m, Messenger::Reply reply) { reply(m + "!"); });
    messenger.send("Echo", "hi", [&](const QByteArray& r) { answer = r; });
    EXPECT_EQ(answer, QByteArray("hi!"));

    messenger.setMessageHandler("Echo", {});
    EXPECT_FALSE(messenger.hasHandler("Echo"));
}
