/*
 * Checks the client side of the host channels against a fake host living in the same process. A
 * test creates a messenger, registers canned replies on it by interface and operation name, and
 * then calls an accessor whose request travels through that messenger to the registered handler. A
 * reply is a list: one element carries the result, three carry an error's code, message and
 * details. Errors surface as exceptions inside the returned task, so they are collected by a small
 * coroutine helper. The picker tests also send messages the other way, from host to client, so the
 * picker must exist before such a callback is sent.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroTask>

#include <functional>
#include <map>

#include "Channel/FileAccessor.h"
#include "Channel/HostChannelCall.h"
#include "Channel/ShowPicker.h"
#include "Channel/StorageAccessor.h"
#include "ChannelError.h"
#include "ChannelName.h"
#include "Codec/StandardCodec.h"
#include "Hardware/HardwareAccessor.h"
#include "MessageChannel.h"
#include "Messenger.h"

using engine::ChannelError;
using engine::CodecValue;
using List = engine::CodecValue::List;

namespace {

// A stand-in for the host: answers each channel with a fixed reply or a function.
class FakeHost {
public:
    explicit FakeHost(engine::Messenger& messenger) : _messenger(messenger) {}

    // The channel object is a temporary, so the handler is kept by the messenger and outlives this
    // call; that is why `reply` is captured by copy. Answering the same channel again replaces the
    // earlier handler, as the fetchText test does at its end.
    void answer(const QString& iface, const QString& op, std::function<CodecValue(const CodecValue&)> reply) {
        engine::MessageChannel(&_messenger, engine::ChannelName::of(iface, op))
            .setHandler([reply](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& r) {
                // A request without a value reaches the reply function as a null value, so these
                // functions need no optional.
                r(reply(in.value.value_or(CodecValue())));
            });
    }
    void answer(const QString& iface, const QString& op, CodecValue fixed) {
        answer(iface, op, [fixed](const CodecValue&) { return fixed; });
    }

    // Sends a callback the way the host does and gives app's decoded reply.
    std::optional<CodecValue> callback(const QString& iface, const QString& op, const CodecValue& request) {
        // Blocks until the reply arrives by running the event loop in turns of at most 5 ms. It
        // may run inside another handler, which is how the picker tests get a callback finished
        // before the dialog request is answered. The lambda writes to these locals by reference,
        // so the loop must not be left before `done` is set. `done` is separate from `reply`
        // because an absent reply is itself a valid outcome.
        std::optional<CodecValue> reply;
        bool done = false;
        engine::MessageChannel(&_messenger, engine::ChannelName::of(iface, op))
            .send(request, [&](const std::optional<CodecValue>& r) {
                reply = r;
                done = true;
            });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return reply;
    }

private:
    engine::Messenger& _messenger;
};

// The error a task raises. (QCoro::waitFor does not pass exceptions on: the
// catching happens inside a coroutine.)
template <class T>
QCoro::Task<std::optional<ChannelError>> capture(QCoro::Task<T> task) {
    // The task is taken by value, so the coroutine owns it while it is suspended. Its result is
    // dropped and only ChannelError is caught.
    try {
        co_await std::move(task);
    } catch (const ChannelError& error) {
        co_return error;
    }
    co_return std::nullopt;
}

// Turns success into an error with the code "none", so a test can compare codes directly and a
// call that wrongly succeeds shows up as a plain mismatch.
template <class T>
ChannelError errorOf(QCoro::Task<T> task) {
    const auto error = QCoro::waitFor(capture(std::move(task)));
    return error.value_or(ChannelError("none", "no error raised"));
}

}  // namespace

TEST(HostChannelClient, AThreeElementReplyRaisesExactlyThatError) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    // The three elements map in order: element 0 becomes the code, element 1 the message and
    // element 2 the details, here the integer 42.
    host.answer("FileAccessor", "write", CodecValue(List{"path_arg unexpectedly null.", "Error", 42}));
    const ChannelError error = errorOf(app::FileAccessor(&messenger).write("/p", "x"));
    EXPECT_EQ(error.code(), "path_arg unexpectedly null.");
    EXPECT_EQ(error.message(), "Error");
    EXPECT_EQ(error.details(), CodecValue(42));
}

TEST(HostChannelClient, ANullResultRaisesNullError) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    for (const char* op : {"write", "create", "simpleRead", "fetch", "getFileSize", "mvFile"}) {
        host.answer("FileAccessor", op, CodecValue(List{CodecValue()}));
    }
    host.answer("StorageAccessor", "getFreeSpaceMB", CodecValue(List{CodecValue()}));
    const app::FileAccessor files(&messenger);
    // The initializer list runs the calls one after another, each to its end. fetchLines asks on
    // the same "fetch" channel as fetch, so it needs no answer of its own.
    const std::vector<ChannelError> errors = {
        errorOf(files.write("/p", "x")),      errorOf(files.create("/d", "f")), errorOf(files.simpleRead("/p")),
        errorOf(files.fetch()),               errorOf(files.getFileSize("/p")), errorOf(files.mvFile()),
        errorOf(app::StorageAccessor(&messenger).getFreeSpaceMB("/p")), errorOf(files.fetchLines()),
    };
    for (const auto& error : errors) {
        EXPECT_EQ(error.code(), "null-error");
        EXPECT_EQ(error.message(), "Host platform returned null value for non-null return value.");
    }
    // A method without result completes on [null].
    host.answer("FileAccessor", "read", CodecValue(List{CodecValue()}));
    EXPECT_EQ(errorOf(files.read("/p")).code(), "none");
}

TEST(HostChannelClient, NoReplyRaisesTheConnectionError) {
    // No handler is registered, so the request comes back without a reply. The message has to
    // carry the full channel name, not just the operation.
    engine::Messenger messenger;
    const ChannelError error = errorOf(app::FileAccessor(&messenger).getFileSize("/p"));
    EXPECT_EQ(error.code(), "channel-error");
    EXPECT_EQ(error.message(), "Unable to establish connection on channel: \"" +
                                   engine::ChannelName::of("FileAccessor", "getFileSize").toStdString() + "\".");
}

TEST(HostChannelClient, ResultsKeepTheirValuesAndNullLinesReadAsEmpty) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    CodecValue seen;
    // Keeps the request to check its encoding: a list of path and key, with the ü of the path sent
    // as the UTF-8 bytes C3 BC.
    host.answer("FileAccessor", "readUntil", [&](const CodecValue& request) {
        seen = request;
        return CodecValue(List{List{"a", CodecValue(), "c"}});
    });
    // 2 to the power of 40 does not fit in 32 bits, so a size narrowed on the way would fail the
    // comparison.
    host.answer("FileAccessor", "getFileSize", CodecValue(List{1LL << 40}));
    const app::FileAccessor files(&messenger);
    EXPECT_EQ(QCoro::waitFor(files.readUntil(QString::fromUtf8("/ü.qlx"), "key")), (QStringList{"a", "", "c"}));
    EXPECT_EQ(seen, CodecValue(List{"/\xC3\xBC.qlx", "key"}));
    EXPECT_EQ(QCoro::waitFor(files.getFileSize("/p")), 1LL << 40);
}

TEST(HostChannelClient, FetchedBytesPassUnchangedAndOnlyStringsOrNullAreLines) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    CodecValue lines = List{"a", CodecValue(), "\xC3\xBC\xFF"};
    // The handler reads `lines` by reference at the time of the request, so assigning to it below
    // changes the next reply without registering again.
    host.answer("FileAccessor", "fetch", [&](const CodecValue&) { return CodecValue(List{lines}); });
    const app::FileAccessor files(&messenger);
    // Not even a byte that is no UTF-8 is touched.
    const app::TextLines fetched = QCoro::waitFor(files.fetchLines());
    const std::vector<std::string> texts(fetched.lines.begin(), fetched.lines.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "\xC3\xBC\xFF"}));
    lines = List{"a", 7};
    EXPECT_EQ(errorOf(files.fetchLines()).message(), "Host platform returned int where string was expected.");
    lines = CodecValue("a");
    EXPECT_EQ(errorOf(files.fetchLines()).message(), "Host platform returned string where list was expected.");
}

// The host's text as it read it: the lines are cut from it in place (a CR before a line
// feed goes, a CR at the very end stays), the markers after the text follow them.
TEST(HostChannelClient, FetchedTextIsCutIntoLinesInPlaceAndItsMarkersFollow) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    // The first element is the text, the others are the markers. The text is cut after "a" (its CR
    // dropped), "b" and the empty line; the rest has no line feed after it, so it keeps its final
    // CR.
    CodecValue reply = List{"a\r\nb\n\n\xC3\xBC\xFF\r", "\n", "\n\n"};
    host.answer("FileAccessor", "fetchText", [&](const CodecValue&) { return CodecValue(List{reply}); });
    const app::FileAccessor files(&messenger);
    const app::TextLines fetched = QCoro::waitFor(files.fetchText());
    EXPECT_EQ(std::vector<std::string>(fetched.lines.begin(), fetched.lines.end()),
              (std::vector<std::string>{"a", "b", "", "\xC3\xBC\xFF\r", "\n", "\n\n"}));
    for (const std::string_view line : fetched.lines) {
        // The lines are views into `block`, the markers included, so they stay valid only as long
        // as the block does. The upper bound is inclusive because the last line may end exactly at
        // the end of the block.
        EXPECT_TRUE(line.data() >= fetched.block.constData() &&
                    line.data() + line.size() <= fetched.block.constData() + fetched.block.size());
    }
    const struct {
        CodecValue reply;
        std::vector<std::string> lines;
    } more[] = {
        {List{}, {}},                          // nothing waits
        {List{"", "\n\n"}, {"\n\n"}},         // the end alone
        {List{"x\n", "\n\n"}, {"x", "\n\n"}},  // an empty text after the last line feed is no line
    };
    for (const auto& m : more) {
        reply = m.reply;
        const app::TextLines lines = QCoro::waitFor(files.fetchText());
        EXPECT_EQ(std::vector<std::string>(lines.lines.begin(), lines.lines.end()), m.lines);
    }
    reply = CodecValue("a");
    EXPECT_EQ(errorOf(files.fetchText()).message(), "Host platform returned string where list was expected.");
    host.answer("FileAccessor", "fetchText", CodecValue(List{CodecValue()}));
    EXPECT_EQ(errorOf(files.fetchText()).code(), "null-error");
}

TEST(ShowPicker, ACallbackAheadOfTheReplyEndsTheWaitWithoutAPoll) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    app::ShowPicker picker(&messenger);
    // The host answers the dialog request only after it sent the callback.
    host.answer("FileAccessor", "displayFileDialog", [&](const CodecValue& request) {
        EXPECT_EQ(request, CodecValue(List{"plom", "Open"}));
        host.callback("IFileAccessorCallback", "onFinished", List{true, "/p.plom"});
        return CodecValue(List{CodecValue()});
    });
    // The messages and replies that are on their way are delivered, and no timer runs: the
    // path is there all the same.
    QCoro::Task<QString> picked = picker.showFilePicker("plom", "Open");
    // sendPostedEvents delivers posted events but fires no timers, so a picker that relied on a
    // timer to notice the path would still be pending after the ten turns.
    for (int turn = 0; turn < 10 && !picked.isReady(); ++turn) QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(picked.isReady());
    EXPECT_EQ(QCoro::waitFor(std::move(picked)), QStringLiteral("/p.plom"));
}

TEST(ShowPicker, EachPickerGivesThePathOfItsCallbackAndEmptyWhenCancelled) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    app::HardwareAccessor hardware(&messenger);
    QString nextPath;
    bool nextFlag = true;
    const auto dialog = [&](const char* iface, const char* op) {
        // `iface` and `op` are copied because the returned handler outlives this call, while
        // `nextFlag` and `nextPath` stay references so that each step below can set the next
        // outcome.
        return [&, iface, op](const CodecValue&) {
            host.callback(iface, op, List{nextFlag, nextPath.toStdString()});
            return CodecValue(List{CodecValue()});
        };
    };
    host.answer("FileAccessor", "displayFileDialog", dialog("IFileAccessorCallback", "onFinished"));
    host.answer("FileAccessor", "displaySaveFileDialog", dialog("IFileAccessorCallback", "onFinishedSelectSave"));
    host.answer("DirectoryAccessor", "displayDialog", dialog("IDirectoryAccessorCallback", "onFinished"));

    nextPath = "/log.qlx";
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("qlx")), "/log.qlx");
    nextPath = "/save.plom";
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), "/save.plom");
    nextPath = "/logs";
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), "/logs");
    nextPath = "";
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("plom")), "");
    // Cancelling is covered in two forms: a true flag with an empty path just above, and here a
    // false flag. Both end in an empty string.
    nextFlag = false;
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), "");
}

TEST(ShowPicker, ABadCallbackRequestGetsAnErrorReplyAndLeavesTheFlag) {
    engine::Messenger messenger;
    FakeHost host(messenger);
    app::ShowPicker picker(&messenger);
    const struct {
        const char* name;
        CodecValue request;
    } cases[] = {
        {"null path", List{true, CodecValue()}},
        {"missing path", List{true}},
        {"flag not a bool", List{"yes", "/p"}},
        {"not a list", CodecValue("x")},
    };
    for (const auto& c : cases) {
        const auto reply = host.callback("IFileAccessorCallback", "onFinished", c.request);
        ASSERT_TRUE(reply && reply->isList()) << c.name;
        ASSERT_EQ(reply->asList().size(), 3u) << c.name;
        // The error reply has the same three-element form as a host error: the code "error", a
        // message that is not compared here, and null details. An accepted callback is answered
        // with an empty list, as the last line of this test expects.
        EXPECT_EQ(reply->asList()[0], CodecValue("error")) << c.name;
        EXPECT_EQ(reply->asList()[2], CodecValue()) << c.name;
    }
    // The flag stayed none: a picker whose dialog request is answered without a
    // callback ends with "" once its bounded wait is over.
    host.answer("FileAccessor", "displayFileDialog", CodecValue(List{CodecValue()}));
    EXPECT_EQ(QCoro::waitFor(picker.showFilePicker("plom", "")), "");
    EXPECT_EQ(host.callback("IFileAccessorCallback", "onFinished", List{true, "/ok"}), CodecValue(List{}));
}

TEST(ShowPicker, StopsServingTheCallbacksWhenDestroyed) {
    engine::Messenger messenger;
    {
        app::ShowPicker picker(&messenger);
        // No fake host is created here, so the bound channels are the picker's own: one each for
        // the open, save and directory callbacks. The inner scope destroys the picker while the
        // messenger still exists.
        EXPECT_EQ(messenger.boundChannels().size(), 3u);
    }
    EXPECT_TRUE(messenger.boundChannels().empty());
}

TEST(HardwareAccessor, ChannelFailuresBecomeTheOperationsFailureValues) {
    engine::Messenger messenger;  // no host at all
    app::HardwareAccessor hardware(&messenger);
    // Captured because a failed operation reports itself by one printed line besides returning its
    // failure value.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(QCoro::waitFor(hardware.write("/p", "x")));
    EXPECT_EQ(QCoro::waitFor(hardware.createFile("/d", "f")), "");
    EXPECT_FALSE(QCoro::waitFor(hardware.moveFile()));
    EXPECT_TRUE(QCoro::waitFor(hardware.simpleRead("/p")).isEmpty());
    EXPECT_TRUE(QCoro::waitFor(hardware.readUntil("/p", "k")).isEmpty());
    // A failed size query gives 0, the same as an empty file would, whereas failed free space
    // gives -1, which no real amount can be.
    EXPECT_EQ(QCoro::waitFor(hardware.getFileSize("/p")), 0);
    EXPECT_EQ(QCoro::waitFor(hardware.getFreeSpace("/p")), -1);
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("plom")), "");
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), "");
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), "");
    QCoro::waitFor(hardware.disableIME());
    const std::string out = testing::internal::GetCapturedStdout();
    // One line for each of the eleven calls above. For disableIME, which gives no value to check,
    // this count is the only evidence that its failure was handled.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 11);
    EXPECT_NE(out.find("HardwareAccessor.write failed: channel-error"), std::string::npos) << out;
}
