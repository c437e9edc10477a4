#pragma once

#include "File/QlxLog/Body.h"
#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecord.h"

#include <optional>
#include <string_view>

namespace qor {

// Reads a scan log line by line: the header until the first record tag, then the
// records. Call add for every line in file order, finish once at the end, and
// removeFirstRecord whenever a record is wanted.
class QlxParser {
public:
    // Raises what Body::add raises; the parser stays usable for the next line. CR and
    // line feed characters in the line are left out; `withoutBreaks` tells that the line
    // holds none, so it is not looked through for them.
    void add(std::string_view line, bool withoutBreaks = false);
    // Closes the last record; one that the end of the file cut short is left out
    // (see Body::finish).
    void finish();
    // The file ended inside its last record, which was left out.
    bool endsInsideRecord() const { return _body && _body->endsInsideRecord(); }

    bool hasRecords() const { return _body && _body->hasRecords(); }
    std::optional<LogRecord> removeFirstRecord();

    const Header& header() const { return _header; }
    bool inRecords() const { return _inRecords; }
    // Scan arrays of the records come from `supply` (see Body::setStorage).
    void setStorage(ScanStorageSupply* supply);
    // Scans read ahead in `readAhead` are taken from there (see Body::setReadAhead).
    void setReadAhead(const ScanReadAhead* readAhead);
    // The records' reader once the first record tag was seen, else null.
    const Body* body() const { return _body ? &*_body : nullptr; }

private:
    Header _header;
    std::optional<Body> _body;
    bool _inRecords = false;
    ScanStorageSupply* _storage = nullptr;
    const ScanReadAhead* _readAhead = nullptr;
};

}  // namespace qor
