/*
 * hold() installs handlers for writes and for taking writes back; `_busy` then decides whether a
 * write is queued in `_held` or done at once. A queued write keeps its respond function, and is
 * answered once: with the result of the append, or false when dropped. The handlers capture this
 * object, so it must outlive their use.
 */
#include "support/HeldDiskWrites.h"

#include <QFile>

#include "ChannelName.h"

void HeldDiskWrites::hold() {
    _busy = true;
    engine::MessageChannel(&_messenger, engine::ChannelName::of("FileAccessor", "write"))
        .setHandler([this](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
            const auto& args = in.value->asList();
            Held write{QString::fromStdString(args.at(0).asString()), QByteArray::fromStdString(args.at(1).asString()),
                       respond};
            if (_busy) {
                _held.push_back(std::move(write));
                return;
            }
            answer(write);
        });
    engine::MessageChannel(&_messenger, engine::ChannelName::of("FileAccessor", "dropWrites"))
        .setHandler([this](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
            const QString path = QString::fromStdString(in.value->asList().at(0).asString());
            long long dropped = 0;
            // The writes of other files are collected anew in their old order; the dropped ones
            // are answered before the drop request itself.
            std::vector<Held> kept;
            for (Held& write : _held) {
                if (write.path != path) {
                    kept.push_back(std::move(write));
                    continue;
                }
                ++dropped;
                write.respond(engine::CodecValue(engine::CodecValue::List{false}));
            }
            _held = std::move(kept);
            ++_dropCalls;
            respond(engine::CodecValue(engine::CodecValue::List{dropped}));
        });
}

void HeldDiskWrites::release() {
    _busy = false;
    // The queue is emptied before the first answer, so whatever an answer sets off finds no old
    // writes there.
    std::vector<Held> writes = std::move(_held);
    _held.clear();
    for (Held& write : writes) answer(write);
}

void HeldDiskWrites::releaseFirst() {
    if (_held.empty()) return;
    Held first = std::move(_held.front());
    // `_busy` stays set, so later writes still queue behind the remaining ones.
    _held.erase(_held.begin());
    answer(first);
}

void HeldDiskWrites::landPartOfFirst() {
    if (_held.empty()) return;
    Held& first = _held.front();
    // Of 5 bytes, 2 land and 3 stay held. The later answer covers the append of the rest; a drop
    // leaves the landed bytes in the file.
    const qsizetype part = first.text.size() / 2;
    append(first.path, first.text.left(part));
    first.text.remove(0, part);
}

void HeldDiskWrites::answer(Held& write) {
    write.respond(engine::CodecValue(engine::CodecValue::List{append(write.path, write.text)}));
}

bool HeldDiskWrites::append(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(text) == text.size();
}
