#include "Isolate/ParseIsolate.h"

#include <algorithm>
#include <cstdint>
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
            if (*batch && !(*batch)->text.lines.empty()) {
                receiveBatch(*batch);
                return;
            }
            parseWaitingBatch();
            sendResults();
            emit toMain(ParseIsolatePacket{ParseIdentifier::parsed, {}});
            return;
        }
        parseWaitingBatch();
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
        parseWaitingBatch();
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

std::span<const std::string_view> ParseIsolate::readAheadLines(const LineBatch& batch) {
    const std::span<const std::string_view> lines(batch.text.lines);
    return lines.empty() ? lines : lines.first(lines.size() - 1);
}

void ParseIsolate::receiveBatch(LineBatchPtr batch) {
    LineBatchPtr before = std::exchange(_waiting, std::move(batch));
    const bool beforeReadAhead = std::exchange(_waitingReadAhead, false);
    const auto readWaitingAhead = [this] {
        if (const qor::Body* body = _parser.body()) {
            _readAhead.readNext(readAheadLines(*_waiting), *body, &_storage);
            _waitingReadAhead = true;
        }
    };
    // The helpers go on to this batch's scans once they are done with those of the batch
    // before, which the parser asks for now.
    readWaitingAhead();
    if (before) {
        parseBatch(*before, beforeReadAhead);
        sendResults();
        emit toMain(ParseIsolatePacket{ParseIdentifier::parsed, {}});
    }
    // No helper reads the batch before any more (it goes now); this batch's scans are the
    // ones asked for next.
    _readAhead.advance();
    if (!_waitingReadAhead) {
        // The header ended in the batch before: this batch's scans can be read ahead now.
        readWaitingAhead();
        _readAhead.advance();
    }
    // When nothing else has come by the time the packets before this call are handled (the
    // reading waits, or the file ends without its end marker yet), the batch is gone
    // through then: its results do not wait for the reading to go on.
    const std::uint64_t received = ++_batchesReceived;
    QMetaObject::invokeMethod(
        this,
        [this, received] {
            if (!_closed && received == _batchesReceived) parseWaitingBatch();
        },
        Qt::QueuedConnection);
}

void ParseIsolate::parseWaitingBatch() {
    const LineBatchPtr batch = std::exchange(_waiting, nullptr);
    if (!batch) return;
    parseBatch(*batch, std::exchange(_waitingReadAhead, false));
    _readAhead.clear();
    sendResults();
    emit toMain(ParseIsolatePacket{ParseIdentifier::parsed, {}});
}

void ParseIsolate::parseBatch(const LineBatch& batch, bool readAhead) {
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
    // The scans of the batch in which the header ended are read ahead from its end on.
    if (const qor::Body* body = _parser.body(); body && !readAhead) {
        _readAhead.read(lines.subspan(next), *body, &_storage);
    }
    while (next < lines.size()) parseLine(lines[next++], withoutBreaks);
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
