#include "Isolate/ParseIsolate.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <thread>

namespace app {

void ParseIsolate::setUp() {
    _parser.setStorage(&_storage);
    _parser.setReadAhead(&_readAhead);
    emit toMain(ParseIsolatePacket{ParseIdentifier::ack, {}});
}

void ParseIsolate::handlePacket(ParseIsolatePacket packet) {
    if (_closed) return;
    switch (packet.identifier) {
    case ParseIdentifier::parse:
        if (const LineBatchPtr* batch = std::get_if<LineBatchPtr>(&packet.payload)) {
            if (*batch) parseBatch(**batch);
            sendResults();
            emit toMain(ParseIsolatePacket{ParseIdentifier::parsed, {}});
            return;
        }
        if (const QString* line = std::get_if<QString>(&packet.payload);
            line && *line != kEndMarker && *line != kCutEndMarker) {
            parseHeldLine();
            _heldLine = line->toStdString();
            _heldWithoutBreaks = false;
            _holding = true;
            sendResults();
            return;
        }
        {
            const QString* marker = std::get_if<QString>(&packet.payload);
            finish(marker && *marker == kCutEndMarker);
        }
        return;
    case ParseIdentifier::fin:
        finish(false);
        return;
    default:
        std::printf("ParseIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

unsigned ParseIsolate::readAheadHelpers() {
    const unsigned threads = std::thread::hardware_concurrency();
    return threads > 3 ? std::min(threads - 3, 6u) : 0u;
}

void ParseIsolate::parseBatch(const LineBatch& batch) {
    std::span<const std::string_view> lines(batch.text.lines);
    if (lines.empty()) return;
    parseHeldLine();
    const bool withoutBreaks = batch.text.withoutBreaks;
    // The batch's last line waits for what follows it.
    _heldLine.assign(lines.back());
    _heldWithoutBreaks = withoutBreaks;
    _holding = true;
    lines = lines.first(lines.size() - 1);
    std::size_t next = 0;
    // The header, which gives the scans their step range, is read line by line.
    while (next < lines.size() && !_parser.inRecords()) parseLine(lines[next++], withoutBreaks);
    if (next == lines.size()) return;
    if (const qor::Body* body = _parser.body()) _readAhead.read(lines.subspan(next), *body, &_storage);
    while (next < lines.size()) parseLine(lines[next++], withoutBreaks);
    _readAhead.clear();
}

void ParseIsolate::parseLine(std::string_view line, bool withoutBreaks) {
    if (!_results) _results = std::make_shared<std::vector<ParseIsolatePacket::Result>>();
    try {
        _parser.add(line, withoutBreaks);
    } catch (const std::exception& error) {
        std::printf("ParseIsolate: %s\n", error.what());
        std::fflush(stdout);
        // What came before the rejected line goes first.
        sendResults();
        emit toMain(ParseIsolatePacket{ParseIdentifier::error, {}});
        _results = std::make_shared<std::vector<ParseIsolatePacket::Result>>();
    }
    if (!_parser.inRecords()) {
        _results->emplace_back(_parser.header());
    } else {
        takeOldestRecord();
    }
}

void ParseIsolate::sendResults() {
    if (!_results || _results->empty()) return;
    emit toMain(ParseIsolatePacket{ParseIdentifier::res, std::move(_results)});
    _results.reset();
}

void ParseIsolate::takeOldestRecord() {
    if (auto record = _parser.removeFirstRecord()) _results->emplace_back(std::move(*record));
}

void ParseIsolate::parseHeldLine() {
    if (!_holding) return;
    _holding = false;
    const std::string line = std::move(_heldLine);
    _heldLine.clear();
    parseLine(line, _heldWithoutBreaks);
}

void ParseIsolate::finish(bool lastLineCut) {
    if (lastLineCut) {
        _holding = false;
        _heldLine.clear();
    } else {
        parseHeldLine();
    }
    _parser.finish();
    // Every record left goes out: with one record per line at most one waits here,
    // but a record closed by finishing follows one that a failed line left behind.
    if (!_results) _results = std::make_shared<std::vector<ParseIsolatePacket::Result>>();
    while (_parser.hasRecords()) takeOldestRecord();
    sendResults();
    if (lastLineCut || _parser.endsInsideRecord()) emit toMain(ParseIsolatePacket{ParseIdentifier::cut, {}});
    emit toMain(ParseIsolatePacket{ParseIdentifier::fin, {}});
    _closed = true;
}

}  // namespace app
