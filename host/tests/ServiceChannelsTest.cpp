/*
 * Tests the host's file, directory, storage and input-method services end to end, through encoded
 * messages on an in-process messenger. A fixture binds the services and plays the peer for the
 * callback channels, so a test sends a request, the service may call back, and one shared log
 * keeps the order of both. Replies to requests are read as soon as the call returns, while the
 * outcome of a callback reaches its sender only once the event loop spins. Two tests outside the
 * fixture check how callback replies turn into success or error.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/statvfs.h>

#include <fstream>

#include "CallbackSender.h"
#include "ChannelName.h"
#include "Codec/StandardCodec.h"
#include "DirectoryAccessorImpl.h"
#include "FileAccessorImpl.h"
#include "ImeHandlerImpl.h"
#include "MessageChannel.h"
#include "Messenger.h"
#include "StorageAccessorImpl.h"
#include "platform/ComApartment.h"
#include "platform/InputMethodContext.h"
#include "support/ChannelProbe.h"
#include "support/FakeDialogProvider.h"

using engine::CodecValue;
using List = engine::CodecValue::List;

namespace {

// Counts close calls and ignores the widget, so a test can tell that a request really reached the
// input method and did so once.
class CountingInputMethod : public host::platform::InputMethodContext {
public:
    void close(QWidget*) override { ++closes; }
    int closes = 0;
};

// The four services bound on one messenger, with a stand-in for `app` that serves
// the callback channels and logs what arrives.
class ServiceChannelsTest : public testing::Test {
protected:
    ServiceChannelsTest() {
        host::FileAccessor::bindChannels(&messenger, &files);
        host::DirectoryAccessor::bindChannels(&messenger, &folders);
        host::StorageAccessor::bindChannels(&messenger, &storage);
        host::ImeHandler::bindChannels(&messenger, &ime);
        // Each name splits at its dot into interface and operation, the two parts that make up the
        // channel name. The handler captures the pointer by value, which stays valid after the
        // loop because it points to a string literal.
        for (const char* name : {"IFileAccessorCallback.onFinished", "IFileAccessorCallback.onFinishedSelectSave",
                                 "IDirectoryAccessorCallback.onFinished"}) {
            const QString iface = QString::fromLatin1(name).section('.', 0, 0);
            const QString op = QString::fromLatin1(name).section('.', 1, 1);
            engine::MessageChannel(&messenger, engine::ChannelName::of(iface, op))
                .setHandler([this, name](const engine::MessageChannel::Incoming& in,
                                         const engine::MessageChannel::Respond& respond) {
                    log.push_back(std::string(name) + " " + (in.value ? describe(*in.value) : "?"));
                    // An empty list is the success reply to a callback. Without a reply of this
                    // shape the sending service would take its error path.
                    respond(List{});
                });
        }
    }

    // Renders a value compactly for comparison with the log: a list of true and "/logs" becomes
    // [true,'/logs']. Kinds are tested one after the other and whatever is left is treated as a
    // list, so pass only null, bool, int, string or lists of these.
    static std::string describe(const CodecValue& v) {
        if (v.isNull()) return "null";
        if (const bool* b = v.ifBool()) return *b ? "true" : "false";
        if (const auto* i = v.ifInt()) return std::to_string(*i);
        if (const auto* s = v.ifString()) return "'" + *s + "'";
        std::string out = "[";
        // The text starts as "[", so a size above 1 means an element has already been written and
        // a comma is due. This holds because no element renders as empty text; even an empty
        // string gives two quotes.
        for (const auto& e : v.asList()) out += (out.size() > 1 ? "," : "") + describe(e);
        return out + "]";
    }

    // Sends a request and logs its reply after whatever arrived before it.
    std::optional<CodecValue> request(const char* iface, const char* op, const CodecValue& value) {
        auto reply = probe::call(messenger, iface, op, value);
        log.push_back(std::string("reply ") + (reply ? describe(*reply) : "none"));
        return reply;
    }

    QTemporaryDir dir;
    QWidget window;
    // Declared before the services that receive its address, since members are built in order and
    // destroyed in reverse. The same goes for the dialogs, the window and the input method.
    engine::Messenger messenger;
    FakeDialogProvider dialogs;
    CountingInputMethod inputMethod;
    host::FileAccessorImpl files{nullptr, &messenger, &dialogs};
    host::DirectoryAccessorImpl folders{nullptr, &messenger, &dialogs};
    host::StorageAccessorImpl storage;
    host::ImeHandlerImpl ime{&window, &inputMethod};
    // Filled by both the callback handlers and request(), so the position of an entry shows what
    // happened first.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ServiceChannelsTest, ArgumentsAreCheckedInOrderWithTheirErrorReplies) {
    const std::string path = dir.filePath("w.plom").toStdString();
    // A row with several bad arguments expects only the first to be reported: "create" with two
    // nulls names the directory, and with a valid directory it names the file. An element that is
    // absent is reported as missing, one that is present but null as unexpectedly null, and a
    // request that is no list is refused before its arguments are looked at.
    const struct {
        const char* op;
        CodecValue request;
        CodecValue reply;
    } cases[] = {
        {"write", List{path, CodecValue()}, probe::errorReply("contents_arg unexpectedly null.")},
        {"create", List{CodecValue(), CodecValue()}, probe::errorReply("directory_name_arg unexpectedly null.")},
        {"create", List{"/", CodecValue()}, probe::errorReply("file_name_arg unexpectedly null.")},
        {"simpleRead", List{CodecValue()}, probe::errorReply("path_arg unexpectedly null.")},
        {"readUntil", List{path, CodecValue()}, probe::errorReply("key_arg unexpectedly null.")},
        {"displayFileDialog", List{CodecValue(), "t"}, probe::errorReply("extension_arg unexpectedly null.")},
        {"getFileSize", List{5}, probe::errorReply("path_arg is not a string but int.")},
        {"write", CodecValue("x"), probe::errorReply("Request is not a list but string.")},
        {"write", List{path}, probe::errorReply("contents_arg missing.")},
        {"write", CodecValue(), probe::errorReply("Request is not a list but null.")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(probe::call(messenger, "FileAccessor", c.op, c.request), c.reply) << c.op << " " << describe(c.request);
    }
    EXPECT_EQ(probe::call(messenger, "StorageAccessor", "getFreeSpaceMB", List{CodecValue()}),
              probe::errorReply("file_path_arg unexpectedly null."));
    // Rejected requests must have no side effects: the "write" rows carry a valid path, yet no
    // file may appear, and the null extension must not open a dialog.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(ServiceChannelsTest, GarbageBytesGetAnErrorReplyNeverACrash) {
    // The explicit lengths keep zero bytes that would otherwise end the string. The second literal
    // is split because "a" and "b" are hex digits and would be absorbed into the escape before
    // them.
    for (const QByteArray& bytes : {QByteArray("\x07", 1), QByteArray("\x05\x02\x04\x09" "ab", 6), QByteArray("\x00\x00", 2)}) {
        const auto reply = probe::callRaw(messenger, "FileAccessor", "write", bytes);
        ASSERT_TRUE(reply && reply->isList()) << bytes.toHex().toStdString();
        // An error reply has three elements, a successful one has one. The size is asserted first
        // so that indexing element 1 below stays in range.
        ASSERT_EQ(reply->asList().size(), 3u);
        EXPECT_EQ(reply->asList()[1], CodecValue("Error"));
    }
    // An operation without arguments does not look at its request.
    EXPECT_EQ(probe::callRaw(messenger, "FileAccessor", "mvFile", QByteArray("\x07", 1)), CodecValue(List{true}));
}

TEST_F(ServiceChannelsTest, RepliesCarryTheResultAsTheOneElement) {
    const std::string path = dir.filePath("r.plom").toStdString();
    // Surplus arguments are ignored, so the third element changes nothing. The four bytes written
    // here give the size 4 further down, and the final newline adds no empty line to what
    // "simpleRead" returns.
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "write", List{path, "a\nb\n", "extra ignored"}), CodecValue(List{true}));
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "mvFile", {}), CodecValue(List{true}));
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "cancelReading", {}), CodecValue(List{CodecValue()}));
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "simpleRead", List{path}), CodecValue(List{List{"a", "b"}}));
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "getFileSize", List{path}), CodecValue(List{4}));
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "read", List{path}), CodecValue(List{CodecValue()}));
    CodecValue::List lines;
    // "read" replies null at once and the lines are collected through repeated "fetch" calls. A
    // batch may be empty while reading goes on, hence the check before back(); the element "\n\n"
    // marks the end and cannot be confused with a line, which never contains a newline.
    ASSERT_TRUE(probe::spinUntil([&] {
        const auto reply = probe::call(messenger, "FileAccessor", "fetch", {});
        for (const auto& line : reply->asList().at(0).asList()) lines.push_back(line);
        return !lines.empty() && lines.back() == CodecValue("\n\n");
    }));
    EXPECT_EQ(CodecValue(lines), CodecValue(List{"a", "b", "\n\n"}));
    EXPECT_EQ(probe::call(messenger, "ImeHandler", "disableIME", {}), CodecValue(List{CodecValue()}));
    EXPECT_EQ(inputMethod.closes, 1);
}

TEST_F(ServiceChannelsTest, FetchRepliesAreTheStandardMessagesOfTheBatches) {
    std::vector<std::string> fileLines;
    std::string contents;
    // Lines vary in length and in ending. For i = 27 the line is 27 times "b" followed by "27",
    // ended by "\r\n" because i is odd. The appended number makes every line distinct and
    // non-empty, so a lost, repeated or swapped line shows up in the final comparison.
    for (int i = 0; i < 3000; ++i) {
        fileLines.push_back(std::string(static_cast<std::size_t>(i % 300), 'a' + i % 26) + std::to_string(i));
        contents += fileLines.back() + (i % 2 ? "\r\n" : "\n");
    }
    const std::string path = dir.filePath("lines.qlx").toStdString();
    // Binary mode writes the line endings exactly as built. The expected lines carry neither "\r"
    // nor "\n", so the reader has to strip both forms.
    std::ofstream(path, std::ios::binary) << contents;
    std::vector<std::string> expected = fileLines;
    expected.push_back("\n\n");

    const engine::MessageChannel fetch(&messenger, engine::ChannelName::of("FileAccessor", "fetch"));
    const QByteArray request = engine::MessageChannel::encode(List{});
    EXPECT_EQ(probe::call(messenger, "FileAccessor", "read", List{path}), CodecValue(List{CodecValue()}));
    std::vector<std::string> all;
    ASSERT_TRUE(probe::spinUntil([&] {
        QByteArray reply;
        // The raw bytes are needed here, so this bypasses the probe helper. The callback fills a
        // local that is decoded on the next statement, which relies on the messenger answering
        // before send returns.
        messenger.send(fetch.name(), request, [&](const QByteArray& bytes) { reply = bytes; });
        const auto value = engine::StandardCodec::decode(
            {reinterpret_cast<const std::uint8_t*>(reply.constData()), static_cast<std::size_t>(reply.size())});
        if (!value) {
            // An ASSERT macro cannot be used in a lambda that returns bool, because it returns
            // without a value. Returning true ends the polling instead of repeating the failure
            // until the wait runs out.
            ADD_FAILURE() << "not a message";
            return true;
        }
        // Byte for byte what the codec makes of the same lines.
        EXPECT_EQ(std::vector<std::uint8_t>(reply.begin(), reply.end()), engine::StandardCodec::encode(*value));
        const auto& batch = value->asList().at(0).asList();
        for (const auto& line : batch) all.push_back(line.asString());
        return !all.empty() && all.back() == "\n\n";
    }));
    EXPECT_EQ(all, expected);
}

TEST_F(ServiceChannelsTest, FreeSpaceIsTheAvailableMebibytesOfThePathsVolume) {
    const auto available = [&] {
        struct statvfs info {};
        EXPECT_EQ(statvfs(dir.path().toUtf8().constData(), &info), 0);
        // Blocks available to unprivileged users times the fragment size, shifted down to MiB:
        // 1048576 blocks of 4096 bytes are 2^32 bytes, which gives 4096. Widening before the
        // multiplication keeps it from overflowing where the fields are 32 bits wide.
        return static_cast<long long>((static_cast<unsigned long long>(info.f_bavail) * info.f_frsize) >> 20);
    };
    const auto mb = [&](const std::string& p) {
        return probe::call(messenger, "StorageAccessor", "getFreeSpaceMB", List{p})->asList().at(0).asInt();
    };
    // Other programs write to the same volume meanwhile: the answer lies between
    // the figures just before and just after it, give or take a little.
    for (const std::string& p : {dir.path().toStdString(), dir.filePath("not/yet/there.qlx").toStdString()}) {
        const long long before = available();
        const long long answer = mb(p);
        const long long after = available();
        EXPECT_GE(answer, std::min(before, after) - 16) << p;
        EXPECT_LE(answer, std::max(before, after) + 16) << p;
    }
    // When no volume can be found the answer is -1 in the ordinary result slot, not an error
    // reply, so callers have to check the number itself.
    EXPECT_EQ(mb(""), -1);
    EXPECT_EQ(mb("relative-and-missing"), -1);
}

TEST_F(ServiceChannelsTest, TheDialogsCallbackArrivesBeforeTheReplyOfItsRequest) {
    dialogs.answer = "/data/p.plom";
    testing::internal::CaptureStdout();
    request("FileAccessor", "displayFileDialog", List{"plom", "Open project"});
    // The success line is printed only when the callback's reply is delivered, and that takes a
    // running event loop. Spinning must therefore come before the captured output is read.
    probe::spinFor(200);  // the callback's reply reaches the host
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "closed the file selector successfully!\n");
    // The callback is already logged when the request's own reply comes back, so the peer learns
    // the chosen path first. The reply itself is just null and carries no result.
    EXPECT_EQ(log, (std::vector<std::string>{"IFileAccessorCallback.onFinished [true,'/data/p.plom']", "reply [null]"}));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Open project");
    EXPECT_EQ(dialogs.requests[0].filter, "Project File (*.plom)");
}

TEST_F(ServiceChannelsTest, EachDialogAnswersThroughItsCallback) {
    // Cancelling differs by service: the file dialogs still report true with an empty path, the
    // folder dialog reports false. Extensions match by exact case, so "QLX" shows no dialog, but
    // its callback still arrives and the peer is not left waiting.
    const struct {
        const char* iface;
        const char* op;
        CodecValue request;
        std::optional<std::string> answer;
        std::string callback;
        const char* dialog;  // nullptr: no dialog shown
        const char* filter;
    } cases[] = {
        {"FileAccessor", "displayFileDialog", List{"qlx", ""}, "/l.qlx", "IFileAccessorCallback.onFinished [true,'/l.qlx']", "open", "QLX Files (*.qlx)"},
        {"FileAccessor", "displayFileDialog", List{"plom", ""}, std::nullopt, "IFileAccessorCallback.onFinished [true,'']", "open", "Project File (*.plom)"},
        {"FileAccessor", "displayFileDialog", List{"QLX", ""}, "/x", "IFileAccessorCallback.onFinished [true,'']", nullptr, ""},
        {"FileAccessor", "displaySaveFileDialog", {}, "/s.plom", "IFileAccessorCallback.onFinishedSelectSave [true,'/s.plom']", "save", "Project File (*.plom)"},
        {"FileAccessor", "displaySaveFileDialog", {}, std::nullopt, "IFileAccessorCallback.onFinishedSelectSave [true,'']", "save", "Project File (*.plom)"},
        {"DirectoryAccessor", "displayDialog", {}, "/logs", "IDirectoryAccessorCallback.onFinished [true,'/logs']", "folder", ""},
        {"DirectoryAccessor", "displayDialog", {}, std::nullopt, "IDirectoryAccessorCallback.onFinished [false,'']", "folder", ""},
    };
    for (const auto& c : cases) {
        log.clear();
        // The log and the recorded requests are reset for each row, since the checks below expect
        // exactly one callback, one reply and at most one dialog.
        dialogs.requests.clear();
        dialogs.answer = c.answer;
        request(c.iface, c.op, c.request);
        EXPECT_EQ(log, (std::vector<std::string>{c.callback, "reply [null]"})) << c.op;
        if (c.dialog) {
            ASSERT_EQ(dialogs.requests.size(), 1u) << c.op;
            EXPECT_EQ(dialogs.requests[0].kind, c.dialog);
            EXPECT_EQ(dialogs.requests[0].filter, c.filter);
        } else {
            EXPECT_TRUE(dialogs.requests.empty()) << c.op;
        }
    }
    // Every COM initialization made for a dialog must have been balanced by now, including those
    // of the cancelled ones.
    EXPECT_EQ(host::platform::ComApartment::depth(), 0);
}

TEST_F(ServiceChannelsTest, AFolderDialogWithoutComStillAnswers) {
    host::platform::ComApartment::setAvailable(false);
    testing::internal::CaptureStderr();
    request("DirectoryAccessor", "displayDialog", {});
    const std::string err = testing::internal::GetCapturedStderr();
    // Availability is static state shared by the whole process, so it is restored before the
    // checks; left off, it would make later folder dialogs fail too.
    host::platform::ComApartment::setAvailable(true);
    EXPECT_EQ(err, "Failed to initialize COM library.\n");
    EXPECT_EQ(log, (std::vector<std::string>{"IDirectoryAccessorCallback.onFinished [false,'']", "reply [null]"}));
    EXPECT_TRUE(dialogs.requests.empty());
}

TEST_F(ServiceChannelsTest, UnbindingRemovesEveryHandler) {
    // Binding a null service removes its handlers. The service objects stay alive in the fixture,
    // so it is this call and not their destruction that empties the channels.
    host::FileAccessor::bindChannels(&messenger, nullptr);
    host::DirectoryAccessor::bindChannels(&messenger, nullptr);
    host::StorageAccessor::bindChannels(&messenger, nullptr);
    host::ImeHandler::bindChannels(&messenger, nullptr);
    EXPECT_EQ(messenger.boundChannels().size(), 3u);  // only the stand-in's callbacks are left
}

TEST(CallbackSender, DecodesTheReplyOfApp) {
    const QString channel = engine::ChannelName::of("IFileAccessorCallback", "onFinished");
    // Zero or one element counts as success and three as an error made of code, message and
    // details, of which the outcome shows the first two. Two elements fit neither form. A reply
    // that is no list gives the same connection error as a channel nobody serves.
    const struct {
        const char* name;
        std::optional<CodecValue> reply;  // none: nobody serves the channel
        std::string outcome;
    } cases[] = {
        {"empty list", CodecValue(List{}), "success"},
        {"one element", CodecValue(List{CodecValue()}), "success"},
        {"three elements", CodecValue(List{"c", "m", 7}), "error c|m"},
        {"two elements", CodecValue(List{"c", "m"}), "error error|Unexpected reply of 2 elements."},
        {"not a list", CodecValue(true),
         "error channel-error|Unable to establish connection on channel: '" + channel.toStdString() + "'."},
        {"nobody", std::nullopt,
         "error channel-error|Unable to establish connection on channel: '" + channel.toStdString() + "'."},
    };
    for (const auto& c : cases) {
        // A new messenger for each row keeps the handler of an earlier row from answering the
        // "nobody" case.
        engine::Messenger messenger;
        if (c.reply) {
            engine::MessageChannel(&messenger, channel)
                .setHandler([&c](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
                    EXPECT_EQ(*in.value, CodecValue(List{true, "/p"}));
                    respond(*c.reply);
                });
        }
        std::string outcome;
        // The sender is a temporary that is gone before the reply arrives, so the pending
        // callbacks must not depend on it. They write to the local outcome, which lives until the
        // wait below is over.
        host::CallbackSender(&messenger, "IFileAccessorCallback")
            .send("onFinished", true, "/p", [&] { outcome = "success"; },
                  [&](const engine::ChannelError& e) { outcome = "error " + e.code() + "|" + e.message(); });
        EXPECT_TRUE(outcome.empty()) << c.name;  // nothing runs before the reply arrives
        ASSERT_TRUE(probe::spinUntil([&] { return !outcome.empty(); })) << c.name;
        EXPECT_EQ(outcome, c.outcome) << c.name;
    }
}

TEST(CallbackSender, ServicesReportAMissingReceiverOnStandardOutput) {
    engine::Messenger messenger;
    FakeDialogProvider dialogs;
    dialogs.answer = "/p.plom";
    // No callback handler is bound on this messenger, so the service's notification fails and its
    // error branch prints the message, even though the dialog itself returned a path.
    host::FileAccessorImpl files(nullptr, &messenger, &dialogs);
    testing::internal::CaptureStdout();
    files.displayFileDialog("plom", "");
    probe::spinFor(200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "file select error!\n");
}
