#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "File/QlxLog/LogRecord.h"

// Scan-log texts written by the project's own writer, for the player's tests.
struct ScanLogScan {
    std::int64_t timestamp = 0;  // milliseconds
    int detection = 0;
    int layer = 0;
    int areaNumber = 1;
    bool withIntensity = true;
};

class ScanLogText {
public:
    // The header of a recording of the given model (its built-in information).
    static std::string header(const char* model = "KRX-62TBN");
    // One record per scan, three steps each, with the fields the recorder writes for the model.
    static std::string body(const std::vector<ScanLogScan>& scans, const char* model = "KRX-62TBN");
    static QString file(const std::vector<ScanLogScan>& scans, const char* model = "KRX-62TBN") {
        return QString::fromStdString(header(model) + body(scans, model));
    }
    // The records as the parser reads them back.
    static std::vector<qor::LogRecord> records(const std::vector<ScanLogScan>& scans);
};
