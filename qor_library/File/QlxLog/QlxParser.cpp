#include "File/QlxLog/QlxParser.h"

#include "File/QlxLog/BodyTags.h"

#include <string>

namespace qor {

namespace {

// What the recorder writes in each record besides the fields every record has, read from
// the header it wrote: a sensor's number of layers comes with a [layer] field in every
// record, auxiliary output names with an [auxiliary] field.
WrittenRecordFields writtenFields(const Header& header) {
    WrittenRecordFields written;
    written.layer = header.has("numberOfLayers");
    if (const auto* names = header._tryGetList("auxiliaryOutputs")) {
        for (const std::string& line : *names) {
            if (line.find_first_not_of(';') != std::string::npos) {
                written.auxiliary = true;
            }
        }
    }
    return written;
}

}  // namespace

void QlxParser::add(std::string_view line, bool withoutBreaks) {
    std::string cleaned;
    if (!withoutBreaks &&
        (line.find('\r') != std::string_view::npos || line.find('\n') != std::string_view::npos)) {
        cleaned.reserve(line.size());
        for (const char c : line) {
            if (c != '\r' && c != '\n') {
                cleaned += c;
            }
        }
        line = cleaned;
    }
    if (!_inRecords && isBodyTag(line)) {
        _inRecords = true;
        const StepInfo stepInfo{_header.startStep(), _header.endStep(), _header.frontStep(),
                                _header.totalSteps()};
        _body.emplace(stepInfo, _header.entries().contains("auxiliaryOutputs"),
                      _header.grouping(), writtenFields(_header));
        _body->setStorage(_storage);
        _body->setReadAhead(_readAhead);
    }
    if (_inRecords) {
        _body->add(line);
    } else {
        _header.add(line);
    }
}

void QlxParser::setStorage(ScanStorageSupply* supply) {
    _storage = supply;
    if (_body) {
        _body->setStorage(supply);
    }
}

void QlxParser::setReadAhead(const ScanReadAhead* readAhead) {
    _readAhead = readAhead;
    if (_body) {
        _body->setReadAhead(readAhead);
    }
}

void QlxParser::finish() {
    if (_body) {
        _body->finish();
    }
}

std::optional<LogRecord> QlxParser::removeFirstRecord() {
    if (!_body) {
        return std::nullopt;
    }
    return _body->removeFirstRecord();
}

}  // namespace qor
