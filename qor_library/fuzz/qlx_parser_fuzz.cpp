// Feeds arbitrary text through the scan-log reader line by line, as the parse
// worker does (every other input with the worker's scan storage, in small blocks; half
// of the inputs with the scans read ahead on another thread, the records' lines in two
// batches, the second read ahead while the first is gone through), then loads the header's
// blocks as settings.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string_view>
#include <vector>

#include "File/QlxLog/LogRecordListExtension.h"
#include "File/QlxLog/QlxContents.h"
#include "File/QlxLog/QlxParser.h"
#include "File/QlxLog/ScanReadAhead.h"
#include "File/QlxLog/ScanStorageSupply.h"

using namespace qor;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static ScanStorageSupply storage({}, 4096, 2, 1);
    static ScanReadAhead ahead(1);
    QlxParser parser;
    if (size % 2 == 1) parser.setStorage(&storage);
    const bool readAhead = size % 4 >= 2;
    if (readAhead) parser.setReadAhead(&ahead);
    QlxContents contents;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    bool readingAhead = false;
    std::size_t secondBatch = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (readAhead && !readingAhead && parser.body() != nullptr) {
            // Once the header is read, the rest comes as two batches: the second one is read
            // ahead while the parser goes through the first.
            const std::span<const std::string_view> rest = std::span<const std::string_view>(lines).subspan(i);
            secondBatch = i + rest.size() / 2;
            ScanStorageSupply* const supply = size % 2 == 1 ? &storage : nullptr;
            ahead.read(rest.first(secondBatch - i), *parser.body(), supply);
            ahead.readNext(rest.subspan(secondBatch - i), *parser.body(), supply);
            readingAhead = true;
        }
        if (i == secondBatch) {
            ahead.advance();
        }
        try {
            parser.add(lines[i]);
        } catch (const std::exception&) {
            // Reported by the parse worker as an error message; reading goes on.
        }
        while (auto record = parser.removeFirstRecord()) {
            contents.addRecord(std::move(*record));
        }
    }
    ahead.clear();
    parser.finish();
    while (auto record = parser.removeFirstRecord()) {
        contents.addRecord(std::move(*record));
    }
    contents.setHeader(parser.header());
    (void)contents.grouping();
    (void)contents.stepInfo();
    (void)contents.areaParams(false);
    (void)contents.areaData();
    (void)contents.sensorParams({{"mode", ParameterType::unsignedDecimal, 1, AccessType::user}});
    (void)contents.reference({"margin"});
    (void)contents.replaceSensorInfo({{"product_name", ParameterType::asciiString, "X"},
                                      {"num_steps", ParameterType::unsignedHexadecimal, "B40"}},
                                     32, 3, 1);
    for (std::size_t i = 0; i <= contents.records().size(); ++i) {
        (void)LogRecordListExtension::getDiffTime(contents.records(), 25, static_cast<std::int64_t>(i));
    }
    return 0;
}
