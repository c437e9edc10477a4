// Arbitrary bytes through the receive path: line assembly in pieces of varying
// size, the format check, the response handlers with their holders, and every
// reply parser on its own.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "VntLib/Protocol/CHLParser.h"
#include "VntLib/Protocol/CHRParser.h"
#include "VntLib/Protocol/CLParser.h"
#include "VntLib/Protocol/CRParser.h"
#include "VntLib/Protocol/GTParser.h"
#include "VntLib/Protocol/INParser.h"
#include "VntLib/Protocol/ResponseHandler.h"
#include "VntLib/Protocol/VntProtocol.h"
#include "VntLib/Protocol/YRParser.h"
#include "VntLib/Protocol/ZRParser.h"

namespace {

// Reports each send as done and drops the text, so the protocol runs without a sensor and data
// enters only through receive().
class NullConnector : public qor::IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return true; }
};

// Hands the same raw bytes to the reply parsers with no format check in front, so they also meet
// text of no valid form. The results are dropped: only a crash or a sanitizer report counts.
void parseAll(std::string_view data) {
    (void)qor::INParser::parse(data);
    (void)qor::CLParser::parse(data);
    (void)qor::CHLParser::parse(data);
    (void)qor::CRParser::parse(data);
    (void)qor::ZRParser::parse(data);
    (void)qor::CHRParser::parse(data);
    (void)qor::CommaSeparatedCommandParser::parse(data, data.size() / 2);
    (void)qor::GTParser::parse(qor::MeasurementType::distanceIntensity, false, data, 1);
    (void)qor::GTParser::parse(qor::MeasurementType::distance, true, data, 3);
    (void)qor::YRParser::parse(data);
    (void)qor::VntProtocol::checkResponseFormat(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    // Bit 0 of the first byte picks checksummed lines, the other seven bits the piece size.
    const std::uint8_t mode = bytes[0];
    const std::string_view input(reinterpret_cast<const char*>(bytes + 1), size - 1);
    parseAll(input);

    // Lines given valid checksums reach the handlers; others test the checks.
    std::string stream;
    if (mode & 1) {
        std::size_t start = 0;
        // start may equal the size, so an empty input or one that ends in a newline still gives a
        // last, empty line with its checksum.
        while (start <= input.size()) {
            std::size_t end = input.find('\n', start);
            if (end == std::string_view::npos) end = input.size();
            const std::string_view line = input.substr(start, end - start);
            stream.append(line);
            stream.append(qor::VntProtocol::calculateCRC(line));
            stream.push_back('\n');
            start = end + 1;
        }
    } else {
        stream.assign(input);
    }

    // Both connectors share one connection flag, but only tcp is fed below.
    qor::ConnectingNotifier flag;
    NullConnector tcp(flag);
    NullConnector ble(flag);
    qor::VntProtocol protocol(tcp, ble);
    qor::SensorStateNotifier state;
    qor::SensorInformationNotifier information;
    qor::MeasurementDataNotifier measurement;
    qor::ReferenceParameterNotifier referenceParameters;
    qor::RegionParameterNotifier regionParameters;
    qor::SensorParameterNotifier sensorParameters;
    regionParameters.initializeData(4, 3);
    qor::ResponseHandler handler(protocol, state, information, measurement, referenceParameters, regionParameters,
                                 sensorParameters);
    handler.setWaitingHeader("#IN");
    handler.setWaitingHeader("#cHR");

    // Pieces of 1 to 128 bytes, but no more than about 64 of them per input.
    const std::size_t piece = std::max<std::size_t>(1 + static_cast<std::size_t>(mode >> 1), stream.size() / 64);
    // With mode 7 a piece has 1 + 3 = 4 bytes; a stream of 6400 bytes raises that to 100. The last
    // piece may be shorter, as substr stops at the end.
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        tcp.receive(stream.substr(at, piece));
        // What stays in the buffer after a piece is an unfinished line, so even a stream without
        // newlines must not push it past the line limit. The trap makes the fuzzer keep the input.
        if (protocol.receiveBuffer().size() > qor::VntProtocol::kMaxLineLength) __builtin_trap();
    }
    return 0;
}
