#include "VntLib/Protocol/VntProtocol.h"

#include "VntLib/Protocol/Crc16.h"

namespace qor {

namespace {

constexpr std::size_t kChecksumLength = 4;
constexpr std::size_t kMinLineLength = 9;

// Blank lines are dropped. Besides the ASCII blanks, the two blanks that a
// byte above 127 can turn into (U+0085, U+00A0, held as UTF-8) count too.
bool isBlankLine(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') continue;
        if (c == 0xC2 && i + 1 < line.size()) {
            const auto next = static_cast<unsigned char>(line[i + 1]);
            if (next == 0x85 || next == 0xA0) {
                ++i;
                continue;
            }
        }
        return false;
    }
    return true;
}

ResponseMessage formatError() { return ResponseMessage{{}, {}, {}, ProtocolErrorType::formatError}; }

// The links hand over text with one character per received byte, held as
// UTF-8: bytes above 127 take two bytes here. Lengths and cuts of the format
// check count characters, so these helpers step over UTF-8 sequences.
bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::size_t utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += isUtf8Continuation(c) ? 0 : 1;
    return count;
}

// The byte offset after `count` characters from `from` (the end when fewer remain).
std::size_t utf8Advance(std::string_view text, std::size_t from, std::size_t count) {
    std::size_t pos = from;
    while (count > 0 && pos < text.size()) {
        ++pos;
        while (pos < text.size() && isUtf8Continuation(text[pos])) ++pos;
        --count;
    }
    return pos;
}

// The byte offset where the last `count` characters begin.
std::size_t utf8BackFromEnd(std::string_view text, std::size_t count) {
    std::size_t pos = text.size();
    while (count > 0 && pos > 0) {
        --pos;
        while (pos > 0 && isUtf8Continuation(text[pos])) --pos;
        --count;
    }
    return pos;
}

}  // namespace

VntProtocol::VntProtocol(IConnector& tcpConnector, IConnector& bleConnector)
    : _tcpConnector(tcpConnector), _bleConnector(bleConnector) {
    for (IConnector* connector : {&_tcpConnector, &_bleConnector}) {
        _subscriptions.push_back(connector->connectedListeners.listen([this] { _processConnected(); }));
        _subscriptions.push_back(
            connector->receivedListeners.listen([this](const std::string& text) { _processReceived(text); }));
    }
}

bool VntProtocol::sendCommand(std::string_view command) {
    if (command.empty()) return false;
    IConnector& connector = _commType == CommType::bluetooth ? _bleConnector : _tcpConnector;
    return connector.send(frameCommand(command));
}

std::string VntProtocol::frameCommand(std::string_view command) {
    std::string line;
    line.reserve(command.size() + 1 + kChecksumLength + 1);
    if (command.front() != '#') line.push_back('#');
    line.append(command);
    line.append(calculateCRC(line));
    line.push_back('\n');
    return line;
}

void VntProtocol::clearBuffer() {
    _receiveBuffer.clear();
    _discardingOverlongLine = false;
}

std::string VntProtocol::calculateCRC(std::string_view text) { return Crc16::toText(Crc16::compute(text)); }

ResponseMessage VntProtocol::checkResponseFormat(std::string_view line) {
    if (line.empty() || line.front() != '#') return formatError();
    // A line of 2 * 9 bytes or more holds at least 9 characters.
    if (line.size() < 2 * kMinLineLength && utf8CharacterCount(line) < kMinLineLength) return formatError();
    const std::size_t checksumAt = utf8BackFromEnd(line, kChecksumLength);
    const std::string_view covered = line.substr(0, checksumAt);
    const std::string_view received = line.substr(checksumAt);

    const std::size_t colon = covered.find(':');
    const std::string_view head = colon != std::string_view::npos ? covered.substr(0, colon) : covered;
    const auto headerLength = static_cast<long long>(utf8CharacterCount(head)) - 2;
    if (headerLength <= 0) return formatError();
    const std::size_t headerEnd = utf8Advance(covered, 0, static_cast<std::size_t>(headerLength));
    const std::size_t statusEnd = utf8Advance(covered, headerEnd, 2);

    ResponseMessage message;
    message.errorType = Crc16::toText(Crc16::compute(covered)) == received ? ProtocolErrorType::noError
                                                                           : ProtocolErrorType::sumCheckError;
    message.header.assign(covered.substr(0, headerEnd));
    message.status.assign(covered.substr(headerEnd, statusEnd - headerEnd));
    if (colon != std::string_view::npos) message.data.assign(covered.substr(colon + 1));
    return message;
}

void VntProtocol::_processLine(std::string_view line) {
    if (isBlankLine(line)) return;
    const ResponseMessage message = checkResponseFormat(line);
    if (message.errorType == ProtocolErrorType::noError) {
        onResponseReceived.notify(message);
    } else {
        onReceivedError.notify(message);
    }
}

void VntProtocol::_reportOverlongLine() { onReceivedError.notify(formatError()); }

void VntProtocol::_processReceived(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            const std::string_view rest = text.substr(pos);
            if (_discardingOverlongLine) return;
            if (_receiveBuffer.size() + rest.size() > kMaxLineLength) {
                _receiveBuffer.clear();
                _receiveBuffer.shrink_to_fit();
                _discardingOverlongLine = true;
                _reportOverlongLine();
                return;
            }
            _receiveBuffer.append(rest);
            return;
        }
        const std::string_view piece = text.substr(pos, end - pos);
        pos = end + 1;
        if (_discardingOverlongLine) {
            // The line feed that ends a dropped line; it was reported already.
            _discardingOverlongLine = false;
            continue;
        }
        if (_receiveBuffer.size() + piece.size() > kMaxLineLength) {
            _receiveBuffer.clear();
            _reportOverlongLine();
            continue;
        }
        if (_receiveBuffer.empty()) {
            _processLine(piece);
        } else {
            // Take the line out first (a listener may clear the buffer); the two
            // strings trade places so that both keep their capacity.
            _lineScratch.swap(_receiveBuffer);
            _receiveBuffer.clear();
            _lineScratch.append(piece);
            _processLine(_lineScratch);
        }
    }
}

}  // namespace qor
