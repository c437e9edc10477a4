// Line framing, checksum, line assembly and the format check of the sensor line protocol.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "VntLib/Connection/SocketWrapper.h"
#include "VntLib/Protocol/Crc16.h"
#include "VntLib/Protocol/GTParser.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;
using ::testing::ElementsAre;

namespace {

// Records each outgoing line so tests can compare the exact bytes, and lets a test choose what the
// send reports.
class ProtocolFramingFakeConnector : public IConnector {
public:
    explicit ProtocolFramingFakeConnector(ConnectingNotifier& flag) : IConnector(flag) {}
    bool send(const std::string& line) override {
        // The line is recorded before the result is returned, so a send that reports failure still
        // shows up in the list.
        sent.push_back(line);
        return result;
    }
    std::vector<std::string> sent;
    bool result = true;
};

std::string protocolFramingFramed(const std::string& text) { return text + VntProtocol::calculateCRC(text) + "\n"; }

// The subscriptions come last so that they are destroyed first, before the lists their callbacks
// write to and the protocol they listen on. Moving them above those members would reverse that.
struct ProtocolFixture : ::testing::Test {
    ConnectingNotifier flag;
    ProtocolFramingFakeConnector tcp{flag};
    ProtocolFramingFakeConnector ble{flag};
    VntProtocol protocol{tcp, ble};
    std::vector<ResponseMessage> received;
    std::vector<ResponseMessage> errors;
    Subscription s1 = protocol.onResponseReceived.listen([this](const ResponseMessage& m) { received.push_back(m); });
    Subscription s2 = protocol.onReceivedError.listen([this](const ResponseMessage& m) { errors.push_back(m); });
};

}  // namespace

TEST(Crc16Test, KnownValuesKeepLeadingZeros) {
    // "29B1" is the widely published check value for this CRC variant, with polynomial 0x1021 and
    // start value 0xFFFF.
    EXPECT_EQ(VntProtocol::calculateCRC("123456789"), "29B1");
    EXPECT_EQ(VntProtocol::calculateCRC("#IN"), "0D54");
    // With no bytes to process the register keeps its start value, hence FFFF.
    EXPECT_EQ(VntProtocol::calculateCRC(""), "FFFF");
}

TEST(Crc16Test, SlicedFormEqualsBitwiseDefinitionForAnyLengthAndByte) {
    // Reference form that works one bit at a time, highest bit first. It is slow but follows the
    // definition directly, so the table-driven versions are compared against it.
    auto bitwise = [](const std::string& bytes) {
        std::uint16_t reg = 0xFFFF;
        for (unsigned char byte : bytes) {
            for (int i = 0; i < 8; ++i) {
                // The bit leaving the register is combined with the next message bit; the
                // polynomial is applied only when they differ.
                const bool feedback = ((reg >> 15) ^ (byte >> 7)) & 1;
                reg = static_cast<std::uint16_t>(reg << 1);
                if (feedback) reg ^= 0x1021;
                // Brings the next message bit to the top. The loop variable is a copy, so the text
                // itself is not changed.
                byte = static_cast<unsigned char>(byte << 1);
            }
        }
        return reg;
    };
    // A fixed seed gives the same texts and cuts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    // Long texts are reduced 64 and 16 bytes at a time before the tables take the rest: the
    // lengths run past several such blocks with every remainder, and a text checked in two
    // parts, the first part's register carried into the second, reads as a whole.
    for (std::size_t length = 0; length < 330; ++length) {
        std::string bytes(length, '\0');
        for (auto& c : bytes) c = static_cast<char>(random() & 0xFF);
        EXPECT_EQ(Crc16::compute(bytes), bitwise(bytes)) << "length " << length;
        EXPECT_EQ(Crc16::computeBytewise(bytes), bitwise(bytes)) << "length " << length;
        // The cut ranges from 0 to the length inclusive, so either part may be empty; for length 0
        // both are.
        const std::size_t cut = random() % (length + 1);
        const std::string_view text(bytes);
        EXPECT_EQ(Crc16::compute(text.substr(cut), Crc16::compute(text.substr(0, cut))), bitwise(bytes))
            << "length " << length << " cut at " << cut;
    }
}

TEST(Crc16Test, ChecksumCoversUtf8BytesOfText) {
    // U+00B0 is the two bytes C2 B0 in UTF-8.
    EXPECT_EQ(VntProtocol::calculateCRC("\xC2\xB0"), Crc16::toText(Crc16::computeBytewise("\xC2\xB0")));
    // A lone B0 is what a one-byte-per-character encoding would give for the same character; its
    // checksum must differ.
    EXPECT_NE(VntProtocol::calculateCRC("\xC2\xB0"), VntProtocol::calculateCRC("\xB0"));
}

TEST_F(ProtocolFixture, CommandsGoOutFramedWithHashChecksumAndLineFeed) {
    EXPECT_TRUE(protocol.sendCommand("IN"));
    EXPECT_TRUE(protocol.sendCommand("#IN"));
    // The hash is added only when the command lacks one, so both calls send the same line. The
    // checksum 0D54 is taken over "#IN", hash included. No link type was set, so this also shows
    // that Ethernet is the default.
    EXPECT_THAT(tcp.sent, ElementsAre("#IN0D54\n", "#IN0D54\n"));
    EXPECT_TRUE(ble.sent.empty());
}

TEST_F(ProtocolFixture, EmptyCommandSendsNothing) {
    // An empty command is refused before framing; otherwise a lone hash with a checksum could go
    // out.
    EXPECT_FALSE(protocol.sendCommand(""));
    EXPECT_TRUE(tcp.sent.empty());
}

TEST_F(ProtocolFixture, LinkTypeChoosesConnectorAndItsResultIsPassedOn) {
    protocol.setCommType(CommType::bluetooth);
    ble.result = false;
    // The connector's false is handed back to the caller even though the line did reach it, as the
    // recorded line below shows.
    EXPECT_FALSE(protocol.sendCommand("CRon_delay"));
    EXPECT_THAT(ble.sent, ElementsAre(protocolFramingFramed("#CRon_delay")));
    EXPECT_TRUE(tcp.sent.empty());
    protocol.setCommType(CommType::ethernet);
    EXPECT_TRUE(protocol.sendCommand("PD"));
    EXPECT_EQ(tcp.sent.size(), 1u);
}

// One input line with the parts expected from it. The name becomes part of the test's name, so it
// must be unique and use only characters googletest allows there.
struct FormatCase {
    std::string name;
    std::string line;  // without line feed
    ProtocolErrorType type;
    std::string header, status, data;
};

class CheckResponseFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CheckResponseFormatTest, CutsAndVerifies) {
    const auto& c = GetParam();
    // The last four characters are the checksum. In what remains, the two characters before the
    // first colon, or the last two if there is none, are the status, and everything before them is
    // the header.
    const ResponseMessage m = VntProtocol::checkResponseFormat(c.line);
    EXPECT_EQ(m.errorType, c.type);
    EXPECT_EQ(m.header, c.header);
    EXPECT_EQ(m.status, c.status);
    EXPECT_EQ(m.data, c.data);
}

// Leaves out the line feed, because the format check works on a line that has already been split
// off.
static std::string withCrc(const std::string& text) { return text + VntProtocol::calculateCRC(text); }

// Nine characters are the shortest accepted line: "#ST00" plus four digits passes, while eight
// fail. In "#0:abcde" the colon is at index 2, which leaves a header of length 0, and at index 1
// it would be -1. With a trailing carriage return the last four characters are three digits and
// the return, so the first digit slides into the status: "#ST00" plus that digit is cut into
// "#ST0" and "0" with the digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, CheckResponseFormatTest,
    ::testing::Values(
        FormatCase{"information", withCrc("#IN00:a,1=2"), ProtocolErrorType::noError, "#IN", "00", "a,1=2"},
        FormatCase{"threeLetterHeader", withCrc("#cAR00:xyz"), ProtocolErrorType::noError, "#cAR", "00", "xyz"},
        FormatCase{"noColon", withCrc("#ST00"), ProtocolErrorType::noError, "#ST", "00", ""},
        FormatCase{"colonLast", withCrc("#CW12:"), ProtocolErrorType::noError, "#CW", "12", ""},
        FormatCase{"dataKeepsFurtherColons", withCrc("#IN00:a:b"), ProtocolErrorType::noError, "#IN", "00", "a:b"},
        FormatCase{"wrongChecksumStillCut", "#IN00:abc0000", ProtocolErrorType::sumCheckError, "#IN", "00", "abc"},
        FormatCase{"sevenCharacters", "#IN0D54", ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"eightCharacters", "#ST00ABC", ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"noHash", withCrc("IN00:abcd"), ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"headerLengthZero", withCrc("#0:abcde"), ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"headerLengthNegative", withCrc("#:abcdef"), ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"oneLetterHeader", withCrc("#A00:x"), ProtocolErrorType::noError, "#A", "00", "x"},
        // Bytes above 127 arrive as one character each (two UTF-8 bytes here);
        // lengths and cuts count characters.
        FormatCase{"eightCharactersWithHighBytes", "#\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "ABC",
                   ProtocolErrorType::formatError, "", "", ""},
        FormatCase{"highByteInTheChecksumIsOneCharacter", "#ST00:x\xC3\xA9" "000", ProtocolErrorType::sumCheckError,
                   "#ST", "00", "x"},
        FormatCase{"highByteInTheHeaderIsOneCharacter", "#\xC3\xA9" "0\xC3\xA9:" "0000",
                   ProtocolErrorType::sumCheckError, "#\xC3\xA9", "0\xC3\xA9", ""},
        FormatCase{"carriageReturnEndsInChecksum", withCrc("#ST00") + "\r", ProtocolErrorType::sumCheckError,
                   "#ST0", "0" + VntProtocol::calculateCRC("#ST00").substr(0, 1), ""}),
    [](const auto& info) { return info.param.name; });

TEST(CheckResponseFormatCase, LowerCaseChecksumDigitsFailTheCheck) {
    // Find a reply whose checksum holds a letter, then write that letter in lower case.
    for (char c = 'a'; c <= 'z'; ++c) {
        std::string line = withCrc(std::string("#CR00:x=") + c);
        std::string lower = line;
        // Touches just the four checksum characters, so the text they cover stays the same and
        // only the case of the digits can cause the failure.
        for (std::size_t i = lower.size() - 4; i < lower.size(); ++i) {
            if (lower[i] >= 'A' && lower[i] <= 'F') lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
        }
        // Nothing changed means the checksum has decimal digits only and proves nothing; the next
        // letter is tried.
        if (lower == line) continue;
        EXPECT_EQ(VntProtocol::checkResponseFormat(line).errorType, ProtocolErrorType::noError);
        EXPECT_EQ(VntProtocol::checkResponseFormat(lower).errorType, ProtocolErrorType::sumCheckError);
        return;
    }
    // Guards against the test passing without having checked anything.
    FAIL() << "no checksum with a letter found";
}

TEST_F(ProtocolFixture, ReplyInThreePiecesGivesOneMessageAtTheEnd) {
    const std::string line = protocolFramingFramed("#IN00:range_resolution,1=1");
    // The cuts give "#IN0", then "0:range_re", then the rest. Only the last piece holds the line
    // feed, so no message may appear before it.
    tcp.receive(line.substr(0, 4));
    tcp.receive(line.substr(4, 10));
    EXPECT_TRUE(received.empty());
    tcp.receive(line.substr(14));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].data, "range_resolution,1=1");
    EXPECT_EQ(protocol.receiveBuffer(), "");
}

// A scan line of 2880 steps with intensities is longer than the pieces the link hands on;
// wherever a piece ends (inside a field, at a separator, at or inside the checksum, right
// before the line end) the joined line is the same reply and parses to the same scan.
TEST_F(ProtocolFixture, ALongScanLineCutIntoPiecesAnywhereGivesTheSameScan) {
    std::string text = "#GT00:00000001E240:030005:";
    for (int step = 0; step < 2880; ++step) {
        // Eight hex digits and the terminating zero.
        char group[9];
        // The remainders keep both values within four hex digits, so each group is exactly eight
        // characters; step 1 gives "0025000B". The offsets used further down rely on that width.
        std::snprintf(group, sizeof group, "%04X%04X", (step * 37) % 0xFFFF, (step * 11) % 0x1000);
        text += group;
    }
    const std::string line = protocolFramingFramed(text);
    const auto piece = static_cast<std::size_t>(SocketWrapper::kPieceBytes);
    // If the line fitted into one piece, the cuts below would no longer test what they claim to.
    ASSERT_GT(line.size(), piece);
    const std::size_t checksum = text.size();
    // Index 19 is just past the colon that ends the timestamp, so the search finds the colon at 25
    // and the steps start at 26.
    const std::size_t stepsStart = text.find(':', 19) + 1;

    tcp.receive(line);
    ASSERT_EQ(received.size(), 1u);
    // A copy, because the list is cleared before each case.
    const ResponseMessage whole = received[0];
    ASSERT_EQ(whole.header, "#GT");
    const MeasurementData expected = GTParser::parse(MeasurementType::distanceIntensity, false, whole.data, 1);
    ASSERT_EQ(expected.range.size(), 2880u);

    const struct {
        const char* where;
        std::size_t firstCut;
    } cases[] = {
        {"at the link's piece size", piece},
        {"inside the timestamp", 9},
        {"at the separator before the steps", stepsStart - 1},
        {"right after that separator", stepsStart},
        {"inside a step's distance", piece + 2},
        {"between distance and intensity", stepsStart + 8 * 1000 + 4},
        {"right before the checksum", checksum},
        {"inside the checksum", checksum + 2},
        {"right before the line end", line.size() - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        received.clear();
        // The first piece ends at the cut; the link's full-size pieces follow.
        tcp.receive(line.substr(0, c.firstCut));
        for (std::size_t at = c.firstCut; at < line.size(); at += piece) {
            // The line feed is the very last character, so no message may come out before the
            // final piece has been delivered.
            EXPECT_TRUE(received.empty());
            // substr shortens the last piece to what is left. For the cut right before the line
            // end this loop runs once and delivers the line feed alone.
            tcp.receive(line.substr(at, piece));
        }
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0], whole);
        const MeasurementData scan = GTParser::parse(MeasurementType::distanceIntensity, false, received[0].data, 1);
        EXPECT_EQ(scan.timestamp, expected.timestamp);
        EXPECT_EQ(scan.areaNumber, expected.areaNumber);
        EXPECT_EQ(scan.detection, expected.detection);
        // The form with two end iterators also compares the lengths, so a shorter scan cannot pass
        // as equal.
        EXPECT_TRUE(std::equal(scan.range.begin(), scan.range.end(), expected.range.begin(), expected.range.end()));
        EXPECT_TRUE(std::equal(scan.intensity.begin(), scan.intensity.end(), expected.intensity.begin(),
                               expected.intensity.end()));
        EXPECT_EQ(protocol.receiveBuffer(), "");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ProtocolFixture, SeveralRepliesInOnePieceAndAStartedThird) {
    const std::string third = protocolFramingFramed("#CR00:x=3");
    tcp.receive(protocolFramingFramed("#CR00:x=1") + protocolFramingFramed("#CR00:x=2") + third.substr(0, 5));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].data, "x=1");
    EXPECT_EQ(received[1].data, "x=2");
    EXPECT_EQ(protocol.receiveBuffer(), third.substr(0, 5));
    // The rest arrives over the other link and still completes the line, since both connectors
    // feed the same buffer.
    ble.receive(third.substr(5));
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2].data, "x=3");
}

TEST_F(ProtocolFixture, BlankLinesAreDropped) {
    tcp.receive("\n\n");
    // The second delivery holds a line of spaces, a tab and a carriage return, and one with a
    // no-break space in UTF-8. Were they not treated as blank, they would be too short for a reply
    // and be reported as format errors.
    tcp.receive("  \t\r\n\xC2\xA0\n");
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(protocol.receiveBuffer(), "");
}

TEST_F(ProtocolFixture, BadLinesGoToErrorListenersAndLaterLinesStillCount) {
    tcp.receive("#ST00AB\n" + std::string("#IN00:abc0000\n") + protocolFramingFramed("#ST00"));
    ASSERT_EQ(errors.size(), 2u);
    // A line too short to cut leaves all parts empty, whereas a checksum error keeps header,
    // status and data.
    EXPECT_EQ(errors[0], (ResponseMessage{"", "", "", ProtocolErrorType::formatError}));
    EXPECT_EQ(errors[1], (ResponseMessage{"#IN", "00", "abc", ProtocolErrorType::sumCheckError}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header, "#ST");
}

TEST_F(ProtocolFixture, ConnectOfEitherLinkDiscardsHalfReceivedLine) {
    tcp.receive("#IN00:par");
    // The half line came over the TCP side, yet a connect on the other link discards it too,
    // because the buffer is shared.
    ble.connectedListeners.notify();
    EXPECT_EQ(protocol.receiveBuffer(), "");
    // Had the old start been kept, this reply would be joined to "#IN00:par" and fail as one bad
    // line.
    tcp.receive(protocolFramingFramed("#ST00"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(errors.empty());
    tcp.receive("#IN0");
    tcp.connectedListeners.notify();
    EXPECT_EQ(protocol.receiveBuffer(), "");
}

TEST_F(ProtocolFixture, DisconnectKeepsTheBuffer) {
    tcp.receive("#IN00:par");
    tcp.disconnectedListeners.notify();
    // Only a connect clears the buffer; after a disconnect the half line stays until then.
    EXPECT_EQ(protocol.receiveBuffer(), "#IN00:par");
}

TEST_F(ProtocolFixture, OverlongUnfinishedLineIsDroppedAndReportedOnce) {
    const std::string chunk(64 * 1024, 'A');
    tcp.receive("#GT00:");
    // The bound lies one chunk past the limit, so at least one more chunk arrives after the line
    // has been dropped. That chunk must neither refill the buffer beyond the limit nor raise a
    // second error.
    for (std::size_t sent = 0; sent <= VntProtocol::kMaxLineLength + chunk.size(); sent += chunk.size()) {
        tcp.receive(chunk);
        EXPECT_LE(protocol.receiveBuffer().size(), VntProtocol::kMaxLineLength);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].errorType, ProtocolErrorType::formatError);
    // The rest of the dropped line ends at its line feed; the next line is whole again.
    tcp.receive(chunk + "\n" + protocolFramingFramed("#ST00"));
    EXPECT_EQ(errors.size(), 1u);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].header, "#ST");
}

TEST_F(ProtocolFixture, OverlongLineIsReportedTheSameWhetherWholeOrInPieces) {
    // The prefix makes the line longer than the limit even without its line feed.
    const std::string line = "#GT00:" + std::string(VntProtocol::kMaxLineLength, '0') + "\n";
    tcp.receive(line);
    EXPECT_EQ(errors.size(), 1u);
    tcp.receive(line.substr(0, 100));
    // The first 100 characters were within the limit; this piece both passes it and brings the
    // line feed. It must add exactly one error, like the whole line above.
    tcp.receive(line.substr(100));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(protocol.receiveBuffer(), "");
}

TEST_F(ProtocolFixture, ListenersRunInTheOrderTheyWereAdded) {
    std::vector<int> order;
    // The returned subscriptions are held in variables to keep them for the length of the test.
    auto a = protocol.onResponseReceived.listen([&](const ResponseMessage&) { order.push_back(1); });
    auto b = protocol.onResponseReceived.listen([&](const ResponseMessage&) { order.push_back(2); });
    tcp.receive(protocolFramingFramed("#ST00"));
    EXPECT_THAT(order, ElementsAre(1, 2));
}

TEST_F(ProtocolFixture, ListenerClearingTheBufferWhileALineIsHandledIsSafe) {
    // Runs after the fixture's own listener, so the message is already stored when the buffer is
    // cleared in the middle of the delivery.
    auto clear = protocol.onResponseReceived.listen([&](const ResponseMessage&) { protocol.clearBuffer(); });
    const std::string first = protocolFramingFramed("#CR00:x=1");
    tcp.receive(first.substr(0, 3));
    // The clear during the first line must not lose the second, which came in the same piece. The
    // trailing "#CR" has no line feed and must end up in the buffer after both clears.
    tcp.receive(first.substr(3) + protocolFramingFramed("#CR00:x=2") + "#CR");
    EXPECT_EQ(received.size(), 2u);
    EXPECT_EQ(protocol.receiveBuffer(), "#CR");
}
