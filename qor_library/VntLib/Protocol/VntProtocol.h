#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Subscription.h"
#include "VntLib/Protocol/IConnector.h"
#include "VntLib/Protocol/IProtocol.h"

namespace qor {

// The sensor line protocol: "#" + header + body + 4-digit checksum + line feed.
// Joins received text into lines, checks each and hands it to the listeners.
class VntProtocol : public IProtocol {
public:
    // An unfinished line longer than this is dropped and reported as a format
    // error; the longest valid reply is a few tens of kilobytes.
    static constexpr std::size_t kMaxLineLength = 1024 * 1024;

    VntProtocol(IConnector& tcpConnector, IConnector& bleConnector);

    bool sendCommand(std::string_view command) override;
    // The line sendCommand writes: "#" (unless the command has it) + command +
    // checksum + line feed.
    static std::string frameCommand(std::string_view command);
    void clearBuffer() override;
    CommType commType() const override { return _commType; }
    void setCommType(CommType type) override { _commType = type; }

    // The checksum text (4 upper-case hexadecimal digits) of the UTF-8 bytes of
    // a text. Also closes the project file.
    static std::string calculateCRC(std::string_view text);

    // Cuts and verifies one line given without its line feed.
    static ResponseMessage checkResponseFormat(std::string_view line);

    // What is held of a line not yet ended by a line feed.
    const std::string& receiveBuffer() const { return _receiveBuffer; }

private:
    // Line assembly, check and distribution of one delivered piece of text.
    void _processReceived(std::string_view text);
    void _processConnected() { clearBuffer(); }
    void _processLine(std::string_view line);
    void _reportOverlongLine();

    IConnector& _tcpConnector;
    IConnector& _bleConnector;
    CommType _commType = CommType::ethernet;
    std::string _receiveBuffer;
    std::string _lineScratch;  // the line being handled when it came in pieces
    bool _discardingOverlongLine = false;
    std::vector<Subscription> _subscriptions;
};

}  // namespace qor
