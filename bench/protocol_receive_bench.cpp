// The receive path of one full scan as it arrives: from the bytes Qt hands
// over, through the TCP link's byte-to-text conversion, line assembly,
// checksum check, dispatch and the scan parser, to the stored scan; and the
// checksum and the conversion alone.
#include <benchmark/benchmark.h>

#include <string>

#include <QByteArray>

#include "VntLib/Connection/SocketWrapper.h"
#include "VntLib/Protocol/Crc16.h"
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
        benchmark::DoNotOptimize(measurement.value().range.data());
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
        benchmark::DoNotOptimize(measurement.value().range.data());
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

void BM_ChecksumBytewise(benchmark::State& state) {
    std::string bytes(static_cast<std::size_t>(state.range(0)), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('0' + (i * 31) % 43);
    for (auto _ : state) benchmark::DoNotOptimize(qor::Crc16::computeBytewise(bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ChecksumBytewise)->Arg(23070);

}  // namespace
