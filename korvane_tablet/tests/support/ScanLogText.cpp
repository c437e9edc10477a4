/*
 * Builds scan-log text with the project's writer and cuts it into lines again for the project's
 * parser, so tests need no recorded file. Header and records both draw on the plug-in's built-in
 * information, so one text must name the same model for both. Reading back uses the default model
 * throughout.
 */
#include "support/ScanLogText.h"

#include <stdexcept>

#include "File/QlxLog/GetQlx.h"
#include "File/QlxLog/QlxParser.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace {

qor::VntInformation scanLogTextInformation(const char* model) {
    const auto plugin = app::PluginFactory::make(model);
    if (!plugin) throw std::invalid_argument("no plug-in");
    return qor::VntInformation(plugin->information().records());
}

}  // namespace

std::string ScanLogText::header(const char* model) {
    return qor::GetQlx::header("Korvane Ostrel", "1.0.0", scanLogTextInformation(model), 1, {});
}

std::string ScanLogText::body(const std::vector<ScanLogScan>& scans, const char* model) {
    // The number of auxiliary outputs comes from the model, so each record has the fields its
    // header leads the parser to expect.
    const int auxiliaryCount = static_cast<int>(scanLogTextInformation(model).auxiliaryOutputs().size());
    std::string text;
    const std::vector<int> distances{1000, 2000, 3000};
    const std::vector<int> intensities{10, 20, 30};
    for (const ScanLogScan& s : scans) {
        const std::vector<int> none;
        // A scan without intensities passes an empty list with the flag after it set. The
        // timestamp is scaled by 1000, so 5 becomes 5000, while the date and time stay the same in
        // every record.
        text += qor::GetQlx::body(s.areaNumber, s.detection, s.withIntensity ? intensities : none, !s.withIntensity,
                                  s.layer, auxiliaryCount, distances, true, s.timestamp * 1000,
                                  qor::LocalDateTime{2024, 3, 7, 9, 5, 3, 250});
    }
    return text;
}

std::vector<qor::LogRecord> ScanLogText::records(const std::vector<ScanLogScan>& scans) {
    qor::QlxParser parser;
    const std::string text = header() + body(scans);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        parser.add(std::string_view(text).substr(at, end - at));
        // Steps over the CR and LF that the view above left out.
        at = end + 2;
    }
    parser.finish();
    std::vector<qor::LogRecord> records;
    while (auto record = parser.removeFirstRecord()) records.push_back(std::move(*record));
    return records;
}
