#include "TextBlockReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "Codec/StandardCodec.h"
#include "platform/HeapSettings.h"

namespace host {

namespace {

using engine::StandardCodec;

// Room in front of a block's text for the reply's headers: the list of one element
// around the list of strings, the list's count and the text's size.
constexpr std::size_t kListOfOneBytes = 2;
constexpr std::size_t kFront = kListOfOneBytes + 2 * StandardCodec::kMaxHeaderBytes;
// Room in every block beyond the block size for the part of a line carried over.
constexpr std::size_t kRoomForALine = std::size_t{64} << 10;
// Room behind it for the markers at the end of a reading.
constexpr std::size_t kBack = 2 * (StandardCodec::kMaxHeaderBytes + 2);

static_assert(TextBlockReader::kDefaultBlockBytes <= TextModeReader::kMaxLineBytes);

// A message with room for `textBytes` of text at kFront; its bytes are left
// uninitialised: the read writes them.
QByteArray makeMessage(std::size_t textBytes) {
    return QByteArray(static_cast<qsizetype>(kFront + textBytes + kBack), Qt::Uninitialized);
}

// Turns `message`, whose first `textBytes` of text at kFront are whole lines, into the
// reply [[text, markers...]].
QByteArray finish(QByteArray message, std::size_t textBytes, std::initializer_list<std::string_view> markers) {
    std::uint8_t text[StandardCodec::kMaxHeaderBytes];
    std::uint8_t list[StandardCodec::kMaxHeaderBytes];
    std::uint8_t one[StandardCodec::kMaxHeaderBytes];
    const std::size_t textHeader = StandardCodec::writeStringHeader(text, textBytes);
    const std::size_t listHeader = StandardCodec::writeListHeader(list, 1 + markers.size());
    const std::size_t oneHeader = StandardCodec::writeListHeader(one, 1);
    const std::size_t start = kFront - textHeader - listHeader - oneHeader;
    char* at = message.data() + start;
    std::memcpy(at, one, oneHeader);
    std::memcpy(at + oneHeader, list, listHeader);
    std::memcpy(at + oneHeader + listHeader, text, textHeader);
    // Within the room kept behind the text: nothing moves.
    message.resize(static_cast<qsizetype>(kFront + textBytes));
    for (const std::string_view marker : markers) {
        std::uint8_t header[StandardCodec::kMaxHeaderBytes];
        const std::size_t headerBytes = StandardCodec::writeStringHeader(header, marker.size());
        message.append(reinterpret_cast<const char*>(header), static_cast<qsizetype>(headerBytes));
        message.append(marker.data(), static_cast<qsizetype>(marker.size()));
    }
    // Removing from the front only moves the start of the bytes: the text stays.
    message.remove(0, static_cast<qsizetype>(start));
    return message;
}

// Reads up to `bytes` into `into`; fewer only at the end of the file or a read error.
std::size_t readFully(int file, char* into, std::size_t bytes) {
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = ::read(file, into + got, bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    return got;
}

}  // namespace

TextBlockReader::TextBlockReader(std::size_t blockBytes)
    // A line that lies within one read is never too long: only one that goes on from an
    // earlier read is measured.
    : _blockBytes(std::clamp<std::size_t>(blockBytes, 1, TextModeReader::kMaxLineBytes)) {}

TextBlockReader::~TextBlockReader() {
    stop();
}

void TextBlockReader::start(const std::string& path) {
    if (_worker.joinable()) stop();
    {
        std::lock_guard lock(_lock);
        _blocks.clear();
        _waitingBytes = 0;
        _stop = false;
    }
    _worker = std::thread(&TextBlockReader::run, this, path);
}

void TextBlockReader::stop() {
    {
        std::lock_guard lock(_lock);
        _stop = true;
    }
    _roomOrStop.notify_all();
    if (_worker.joinable()) _worker.join();
}

QByteArray TextBlockReader::takeEncodedText() {
    Block block;
    bool room = false;
    {
        std::lock_guard lock(_lock);
        if (!_blocks.empty()) {
            block = std::move(_blocks.front());
            _blocks.pop_front();
            _waitingBytes -= block.textBytes;
            room = _waitingBytes < kMaxWaitingBytes;
        }
    }
    if (room) _roomOrStop.notify_all();
    if (block.message.isEmpty()) {
        std::uint8_t reply[2 * StandardCodec::kMaxHeaderBytes];
        std::size_t bytes = StandardCodec::writeListHeader(reply, 1);
        bytes += StandardCodec::writeListHeader(reply + bytes, 0);
        return QByteArray(reinterpret_cast<const char*>(reply), static_cast<qsizetype>(bytes));
    }
    return std::move(block.message);
}

void TextBlockReader::hand(Block block) {
    std::lock_guard lock(_lock);
    _waitingBytes += block.textBytes;
    _blocks.push_back(std::move(block));
}

bool TextBlockReader::waitForRoom() {
    std::unique_lock lock(_lock);
    _roomOrStop.wait(lock, [this] { return _waitingBytes < kMaxWaitingBytes || _stop; });
    return !_stop;
}

void TextBlockReader::run(std::string path) {
    // The blocks are made on this thread while the reading lasts; those still in flight
    // when it ends give their memory back to the system as they are freed.
    platform::HeapSettings::readingBegins();
    struct ReadingEnd {
        ~ReadingEnd() { platform::HeapSettings::readingEnded(); }
    } readingEnd;
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        std::printf("Could not read from %s\n", path.c_str());
        std::fflush(stdout);
    }
    bool failed = false;
    try {
        if (file >= 0) {
            ::posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
            // The block read last, held back until the next read has taken the part of a
            // line at its end: its first `cut` bytes of text are whole lines.
            QByteArray held;
            std::size_t heldCut = 0;
            std::size_t heldBytes = 0;
            std::size_t want = std::min(kFirstBlockBytes, _blockBytes);
            for (;;) {
                if (!waitForRoom()) {
                    if (heldCut > 0) hand({finish(std::move(held), heldCut, {}), heldCut});
                    break;
                }
                const std::size_t carried = heldBytes - heldCut;
                // Every block takes the same room, whatever it holds (the first reads are
                // smaller): the heap hands the room of a block let go to the next one.
                QByteArray message = makeMessage(std::max(carried + want, _blockBytes + kRoomForALine));
                char* const text = message.data() + kFront;
                if (carried > 0) std::memcpy(text, held.constData() + kFront + heldCut, carried);
                if (heldCut > 0) hand({finish(std::move(held), heldCut, {}), heldCut});
                held = QByteArray();

                const std::size_t got = readFully(file, text + carried, want);
                const std::size_t total = carried + got;
                const char* const fresh = text + carried;
                if (carried > 0) {
                    // The line that goes on from the earlier reads, up to its line feed.
                    const void* feed = std::memchr(fresh, '\n', got);
                    const std::size_t lineBytes =
                        feed ? carried + static_cast<std::size_t>(static_cast<const char*>(feed) - fresh) : total;
                    if (lineBytes > TextModeReader::kMaxLineBytes) {
                        failed = true;
                        break;
                    }
                }
                if (got < want) {
                    // The end of the file: a last line without a line end is a line too.
                    hand({finish(std::move(message), total, {kEndMarker}), total});
                    ::close(file);
                    return;
                }
                const void* lastFeed = ::memrchr(fresh, '\n', got);
                heldCut = lastFeed ? static_cast<std::size_t>(static_cast<const char*>(lastFeed) - text) + 1 : 0;
                heldBytes = total;
                held = std::move(message);
                want = std::min(2 * want, _blockBytes);
            }
        }
    } catch (const std::exception&) {
        failed = true;
    }
    if (file >= 0) ::close(file);
    try {
        if (failed) {
            hand({finish(makeMessage(0), 0, {kErrorMarker, kEndMarker}), 0});
        } else {
            hand({finish(makeMessage(0), 0, {kEndMarker}), 0});
        }
    } catch (...) {
    }
}

}  // namespace host
