// Scan-log throughput: reading records of 2880 steps (distance and intensity) line by
// line as the parse worker does, and writing them as the recorder does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "File/QlxLog/GetQlx.h"
#include "File/QlxLog/QlxParser.h"

namespace {

constexpr int kSteps = 2880;
constexpr int kRecords = 64;

struct Scan {
    std::vector<int> distances;
    std::vector<int> intensities;
};

Scan makeScan(int seed) {
    Scan scan;
    scan.distances.resize(kSteps);
    scan.intensities.resize(kSteps);
    // Xorshift generator: the same seed gives the same scan, so runs stay comparable. Its state
    // must not be zero, or it would stay zero; the start value plus the small seeds used here is
    // not.
    std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
    for (int i = 0; i < kSteps; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Steps 0, 97, 194 and so on up to 2813 get distance 0, 30 of the 2880; the others lie
        // between 200 and 29999.
        scan.distances[i] = i % 97 == 0 ? 0 : 200 + static_cast<int>(state % 29800);
        // Shifted by 8 so that the intensity, 0 to 5999, does not simply follow the distance taken
        // from the same state.
        scan.intensities[i] = static_cast<int>((state >> 8) % 6000);
    }
    return scan;
}

const qor::LocalDateTime kTime{2024, 5, 1, 9, 3, 7, 45};

// A whole log, as the lines the read worker hands to the parser.
std::vector<std::string> makeLogLines(std::size_t& bytes) {
    // last_step is the index of the last step, so it has to stay kSteps - 1.
    const qor::VntInformation information(std::vector<qor::InformationRecord>{
        {"product_name", qor::ParameterType::asciiString, "UAM-01"},
        {"last_step", qor::ParameterType::unsignedDecimal, "2879"},
        {"front_step", qor::ParameterType::unsignedDecimal, "1440"}});
    std::string text = qor::GetQlx::header("Korvane Ostrel", "1.0.0", information, 1, {});
    for (int r = 0; r < kRecords; ++r) {
        const Scan scan = makeScan(r);
        // Time stamps grow by 25000 per record: record 3 carries 75000.
        text += qor::GetQlx::body(1, 5, scan.intensities, false, 0, 0, scan.distances, false,
                                  25000LL * r, kTime);
    }
    bytes = text.size();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Relies on each line, the last one included, ending in \r\n; the stored lines are without
        // it.
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

static void BM_QlxParseRecords2880(benchmark::State& state) {
    std::size_t bytes = 0;
    const auto lines = makeLogLines(bytes);
    std::size_t records = 0;
    for (auto _ : state) {
        // A new parser for each pass, so that nothing is carried over from the previous log.
        qor::QlxParser parser;
        for (const auto& line : lines) {
            parser.add(line);
            // Emptied after each line, so finished records do not pile up and taking them out is
            // part of the measured time.
            while (auto record = parser.removeFirstRecord()) {
                benchmark::DoNotOptimize(record->measurementData.range);
                ++records;
            }
        }
        parser.finish();
        // Collects what becomes available only once the input has ended, so that the record count
        // is complete.
        while (auto record = parser.removeFirstRecord()) {
            ++records;
        }
    }
    // bytes is the size of one log, hence the product; the writer below sums its bytes inside the
    // loop instead.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["records/s"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QlxParseRecords2880)->Unit(benchmark::kMillisecond);

static void BM_QlxWriteRecord2880(benchmark::State& state) {
    const Scan scan = makeScan(1);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = qor::GetQlx::body(1, 0xC005, scan.intensities, false, 0, 2,
                                                   scan.distances, false, 123456789, kTime);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_QlxWriteRecord2880)->Unit(benchmark::kMicrosecond);

static void BM_QlxWriteRecord2880WithClock(benchmark::State& state) {
    const Scan scan = makeScan(2);
    for (auto _ : state) {
        // Leaves out the time argument, so whatever body does by default for it is measured too.
        const std::string text = qor::GetQlx::body(1, 5, scan.intensities, false, 0, 0,
                                                   scan.distances, false, 123456789);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_QlxWriteRecord2880WithClock)->Unit(benchmark::kMicrosecond);
