/*
 * Binds each file operation to its named channel and supplies the simple versions of those a
 * service may override. Most operations take string arguments and return a value that is encoded
 * for them; writing answers through a function that may be called later, and the two bulk fetches
 * return messages already encoded. With a null service the same bindings are made with empty
 * operations, which removes the handlers.
 */
#include "FileAccessor.h"

#include "MessageChannel.h"
#include "ServiceChannel.h"

namespace host {

using engine::CodecValue;

namespace {

// Takes the strings by value so that each can be moved into the list instead of copied.
CodecValue lines(std::vector<std::string> lines) {
    CodecValue::List list;
    list.reserve(lines.size());
    for (auto& line : lines) list.emplace_back(std::move(line));
    return list;
}

}  // namespace

void FileAccessor::writeLater(const std::string& path, const std::string& contents, std::function<void(bool)> done) {
    // Here `done` runs before this returns and must not be empty. An override may call it after
    // the return, so callers cannot rely on either order.
    done(write(path, contents));
}

int FileAccessor::dropWrites(const std::string&) {
    return 0;
}

// The lines are one element of the reply: "a" and "b" give [["a", "b"]], and no lines give [[]],
// not [].
QByteArray FileAccessor::fetchReply() {
    CodecValue::List reply;
    reply.push_back(lines(fetch()));
    return engine::MessageChannel::encode(CodecValue(std::move(reply)));
}

// The operations keep the bare pointer, so the service must stay alive until this is called again
// with null.
void FileAccessor::bindChannels(engine::Messenger* messenger, FileAccessor* s) {
    const QString name = QStringLiteral("FileAccessor");
    using Args = ServiceChannel::Arguments;
    // The functions below are built even when the service is null, but then they are replaced by
    // an empty operation and never run.
    const auto op = [s](auto function) { return s ? ServiceChannel::Operation(function) : ServiceChannel::Operation(); };
    // Arguments are read by position, in the order of the names: a[0] is the directory, a[1] the
    // file. Changing the order of the names means changing the indexes too.
    ServiceChannel::bind(messenger, name, "create", {"directory_name", "file_name"},
                         op([s](const Args& a) { return CodecValue(s->create(a[0], a[1])); }));
    ServiceChannel::bind(messenger, name, "mvFile", {}, op([s](const Args&) { return CodecValue(s->mvFile()); }));
    ServiceChannel::bindDeferred(
        messenger, name, "write", {"path", "contents"},
        s ? ServiceChannel::DeferredOperation([s](const Args& a, ServiceChannel::Respond respond) {
                // The responder moves into the completion function, so the answer can still be
                // sent after this operation has returned.
                s->writeLater(a[0], a[1], [respond = std::move(respond)](bool written) { respond(CodecValue(written)); });
            })
          : ServiceChannel::DeferredOperation());
    ServiceChannel::bind(messenger, name, "dropWrites", {"path"},
                         op([s](const Args& a) { return CodecValue(static_cast<long long>(s->dropWrites(a[0]))); }));
    // The null reply only tells that the call returned; it carries no path.
    ServiceChannel::bind(messenger, name, "displayFileDialog", {"extension", "title"}, op([s](const Args& a) {
                             s->displayFileDialog(a[0], a[1]);
                             return CodecValue();
                         }));
    ServiceChannel::bind(messenger, name, "displaySaveFileDialog", {}, op([s](const Args&) {
                             s->displaySaveFileDialog();
                             return CodecValue();
                         }));
    ServiceChannel::bind(messenger, name, "simpleRead", {"path"},
                         op([s](const Args& a) { return lines(s->simpleRead(a[0])); }));
    ServiceChannel::bind(messenger, name, "readUntil", {"path", "key"},
                         op([s](const Args& a) { return lines(s->readUntil(a[0], a[1])); }));
    // Replies with null, not with lines: those are collected through "fetch".
    ServiceChannel::bind(messenger, name, "read", {"path"}, op([s](const Args& a) {
                             s->read(a[0]);
                             return CodecValue();
                         }));
    ServiceChannel::bind(messenger, name, "cancelReading", {}, op([s](const Args&) {
                             s->cancelReading();
                             return CodecValue();
                         }));
    // The lines of a large file pass here: the reply comes ready from the service.
    ServiceChannel::bindEncoded(messenger, name, "fetch", {},
                                s ? ServiceChannel::EncodedOperation([s](const Args&) { return s->fetchReply(); })
                                  : ServiceChannel::EncodedOperation());
    // Like "read", this only asks for the reading; the text is collected through "fetchText".
    ServiceChannel::bind(messenger, name, "readText", {"path"}, op([s](const Args& a) {
                             s->readText(a[0]);
                             return CodecValue();
                         }));
    // A large file's text passes here as the host read it.
    ServiceChannel::bindEncoded(messenger, name, "fetchText", {},
                                s ? ServiceChannel::EncodedOperation([s](const Args&) { return s->fetchText(); })
                                  : ServiceChannel::EncodedOperation());
    // The cast gives one integer type on every platform, as std::int64_t is long on some and long
    // long on others.
    ServiceChannel::bind(messenger, name, "getFileSize", {"path"},
                         op([s](const Args& a) { return CodecValue(static_cast<long long>(s->getFileSize(a[0]))); }));
}

}  // namespace host
