#include "Isolate/ParseIsolate.h"

#include <cstdio>
#include <stdexcept>

namespace app {

void ParseIsolate::setUp() {
    emit toMain(ParseIsolatePacket{ParseIdentifier::ack, {}});
}

void ParseIsolate::handlePacket(ParseIsolatePacket packet) {
    if (_closed) return;
    switch (packet.identifier) {
    case ParseIdentifier::parse: {
        const QString* line = std::get_if<QString>(&packet.payload);
        if (!line || *line == kEndMarker) {
            finish();
            return;
        }
        try {
            _parser.add(line->toStdString());
        } catch (const std::exception& error) {
            std::printf("ParseIsolate: %s\n", error.what());
            std::fflush(stdout);
            emit toMain(ParseIsolatePacket{ParseIdentifier::error, {}});
        }
        if (!_parser.inRecords()) {
            emit toMain(ParseIsolatePacket{ParseIdentifier::res, _parser.header()});
        } else {
            sendOldestRecord();
        }
        return;
    }
    case ParseIdentifier::fin:
        finish();
        return;
    default:
        std::printf("ParseIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

void ParseIsolate::sendOldestRecord() {
    if (auto record = _parser.removeFirstRecord()) emit toMain(ParseIsolatePacket{ParseIdentifier::res, std::move(*record)});
}

void ParseIsolate::finish() {
    _parser.finish();
    // Every record left goes out: with one record per line at most one waits here,
    // but a record closed by finishing follows one that a failed line left behind.
    while (_parser.hasRecords()) sendOldestRecord();
    emit toMain(ParseIsolatePacket{ParseIdentifier::fin, {}});
    _closed = true;
}

}  // namespace app
