// The receive path of one full scan as it arrives: from the bytes Qt hands
// over, through the TCP link's byte-to-text conversion, line assembly,
// checksum check, dispatch and the scan parser, to the stored scan; and the
// checksum, the conversion and the scan parser alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QCoroTask>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include "VntLib/Connection/SocketWrapper.h"
#include "VntLib/Connection/TcpConnector.h"
#include "VntLib/Protocol/Crc16.h"
#include "VntLib/Protocol/GTParser.h"
#include "VntLib/Protocol/ResponseHandler.h"
#include "VntLib/Protocol/VntProtocol.h"

namespace {

class NullConnector : public qor::IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return true; }
};

std::string scanReply(int steps) {
    std::string text = "#GT00:00000001E240:010003:";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < steps; ++i) {
        const int distance = 500 + (i * 7) % 20000;
        const int intensity = (i * 13) % 4096;
        for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kDigits[(distance >> shift) & 0xF]);
        for (int shift = 12; shift >= 0; shift -= 4) text.push_back(kDigits[(intensity >> shift) & 0xF]);
    }
    return text + qor::VntProtocol::calculateCRC(text) + "\n";
}

void BM_ReceiveFullScan(benchmark::State& state) {
    qor::ConnectingNotifier flag;
    NullConnector tcp(flag);
    NullConnector ble(flag);
    qor::VntProtocol protocol(tcp, ble);
    qor::SensorStateNotifier sensorState;
    qor::SensorInformationNotifier information;
    qor::MeasurementDataNotifier measurement;
    qor::ReferenceParameterNotifier referenceParameters;
    qor::RegionParameterNotifier regionParameters;
    qor::SensorParameterNotifier sensorParameters;
    qor::ResponseHandler handler(protocol, sensorState, information, measurement, referenceParameters,
                                 regionParameters, sensorParameters);
    const std::string reply = scanReply(2880);
    const QByteArray bytes(reply.data(), static_cast<qsizetype>(reply.size()));
    for (auto _ : state) {
        tcp.receive(qor::SocketWrapper::latin1ToUtf8(bytes));
        benchmark::DoNotOptimize(measurement.value().range);
    }
    if (measurement.range().size() != 2880) state.SkipWithError("scan not parsed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(reply.size()));
}
BENCHMARK(BM_ReceiveFullScan)->Unit(benchmark::kMicrosecond);

void BM_ReceiveFullScanInSegments(benchmark::State& state) {
    qor::ConnectingNotifier flag;
    NullConnector tcp(flag);
    NullConnector ble(flag);
    qor::VntProtocol protocol(tcp, ble);
    qor::SensorStateNotifier sensorState;
    qor::SensorInformationNotifier information;
    qor::MeasurementDataNotifier measurement;
    qor::ReferenceParameterNotifier referenceParameters;
    qor::RegionParameterNotifier regionParameters;
    qor::SensorParameterNotifier sensorParameters;
    qor::ResponseHandler handler(protocol, sensorState, information, measurement, referenceParameters,
                                 regionParameters, sensorParameters);
    const std::string reply = scanReply(2880);
    // TCP segments of a typical maximum segment size.
    std::vector<QByteArray> segments;
    for (std::size_t at = 0; at < reply.size(); at += 1448) {
        const std::string segment = reply.substr(at, 1448);
        segments.emplace_back(segment.data(), static_cast<qsizetype>(segment.size()));
    }
    for (auto _ : state) {
        for (const auto& segment : segments) tcp.receive(qor::SocketWrapper::latin1ToUtf8(segment));
        benchmark::DoNotOptimize(measurement.value().range);
    }
    if (measurement.range().size() != 2880) state.SkipWithError("scan not parsed");
}
BENCHMARK(BM_ReceiveFullScanInSegments)->Unit(benchmark::kMicrosecond);

void BM_ByteToText(benchmark::State& state) {
    const std::string reply = scanReply(2880);
    const QByteArray bytes(reply.data(), static_cast<qsizetype>(reply.size()));
    for (auto _ : state) benchmark::DoNotOptimize(qor::SocketWrapper::latin1ToUtf8(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ByteToText)->Unit(benchmark::kMicrosecond);

void BM_Checksum(benchmark::State& state) {
    std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('0' + (i * 31) % 43);
    for (auto _ : state) benchmark::DoNotOptimize(qor::Crc16::compute(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Checksum)->Arg(23070)->Arg(1 << 20);

// The scan parser alone: the data of a reply with intensities (what follows "#GT00:",
// without the checksum and the line end) into a scan.
void BM_ParseScan(benchmark::State& state) {
    const std::string reply = scanReply(2880);
    const std::string data = reply.substr(6, reply.size() - 6 - 4 - 1);
    qor::MeasurementData scan;
    for (auto _ : state) {
        scan = qor::GTParser::parse(qor::MeasurementType::distanceIntensity, false, data, 1);
        benchmark::DoNotOptimize(scan.range);
    }
    if (scan.range.size() != 2880 || scan.intensity.size() != 2880) state.SkipWithError("scan not parsed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_ParseScan)->Unit(benchmark::kMicrosecond);

void BM_ChecksumBytewise(benchmark::State& state) {
    std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('0' + (i * 31) % 43);
    for (auto _ : state) benchmark::DoNotOptimize(qor::Crc16::computeBytewise(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChecksumBytewise)->Arg(23070);

}  // namespace

namespace {

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "protocol_receive_bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// The whole way over a loopback TCP connection: a peer writes each scan in 1448-byte segments
// and the program's own link reads what Qt hands over on each readyRead, turns it into text,
// assembles the line and parses the scan. Each segment is written when the one before it was
// read, so that every segment arrives on its own, as from a sensor. The time counted is the
// receiving side's: from a segment's bytes waiting at the socket to their handling done
// (Qt's event dispatch and read included), summed over the segments of a scan.
void BM_ReceiveScanOverLoopback(benchmark::State& state) {
    application();
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        state.SkipWithError("no loopback listener");
        return;
    }
    qor::ConnectingNotifier flag;
    qor::TcpConnector tcp(flag, server.serverPort());
    tcp.setHostname(QStringLiteral("127.0.0.1"));
    NullConnector ble(flag);
    qor::VntProtocol protocol(tcp, ble);
    qor::SensorStateNotifier sensorState;
    qor::SensorInformationNotifier information;
    qor::MeasurementDataNotifier measurement;
    qor::ReferenceParameterNotifier referenceParameters;
    qor::RegionParameterNotifier regionParameters;
    qor::SensorParameterNotifier sensorParameters;
    qor::ResponseHandler handler(protocol, sensorState, information, measurement, referenceParameters,
                                 regionParameters, sensorParameters);
    if (!QCoro::waitFor(tcp.connect()) || (!server.hasPendingConnections() && !server.waitForNewConnection(1000))) {
        state.SkipWithError("loopback connection failed");
        return;
    }
    QTcpSocket* peer = server.nextPendingConnection();
    peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    std::size_t received = 0;
    auto counting = tcp.receivedListeners.listen([&received](const std::string& text) { received += text.size(); });
    const std::string reply = scanReply(2880);
    std::size_t sent = 0;
    for (auto _ : state) {
        std::chrono::steady_clock::duration receiving{};
        for (std::size_t at = 0; at < reply.size(); at += 1448) {
            const std::size_t length = std::min<std::size_t>(1448, reply.size() - at);
            peer->write(reply.data() + at, static_cast<qint64>(length));
            peer->flush();
            sent += length;
            // On the loopback the bytes are at the receiving socket once the write returns.
            const auto start = std::chrono::steady_clock::now();
            while (received < sent) {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            }
            receiving += std::chrono::steady_clock::now() - start;
        }
        benchmark::DoNotOptimize(measurement.value().range);
        state.SetIterationTime(std::chrono::duration<double>(receiving).count());
    }
    if (measurement.range().size() != 2880) state.SkipWithError("scan not parsed");
    QCoro::waitFor(tcp.disconnect());
}
BENCHMARK(BM_ReceiveScanOverLoopback)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
