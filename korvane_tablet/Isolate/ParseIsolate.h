#pragma once

#include <QObject>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "File/QlxLog/QlxParser.h"
#include "File/QlxLog/ScanReadAhead.h"
#include "File/QlxLog/ScanStorageSupply.h"
#include "Isolate/KeptScanMemory.h"
#include "Isolate/ParseIsolatePacket.h"

namespace app {

// The parse worker: lives on its own thread and turns scan-log lines into the
// header and the records. While the header is read it gives the whole header after
// every line; then each record once the next one begins, and the last one at the
// end. The results of one line or one batch of lines go back together, in order,
// and `parsed` follows each batch. A line the parser rejects gives `error` after
// the results before it, and parsing goes on. Once the header is read, the scans of a
// batch are read on several threads while this thread goes through its lines.
//
// A batch's lines are gone through once the next batch (or a line, or the end) arrives,
// while the helper threads already read the scans of the batch that came, or once the
// packets that came before it are handled and nothing followed: the results and the
// `parsed` of a batch come later, in the same order.
//
// The last line received is parsed only once the next line or the end arrives: a
// file cut off while it was written ends inside a line, and that line, whatever it
// holds, is left out (kCutEndMarker). When the file ends inside a record, that record
// is left out as well and `cut` goes before `fin`.
class ParseIsolate : public QObject {
    Q_OBJECT
public:
    static inline const QString kEndMarker = QStringLiteral("\n\n");
    // The end, when the last line had no line end: no line of a file holds a line feed.
    static inline const QString kCutEndMarker = QStringLiteral("\n\n\n");

public slots:
    void setUp();
    void handlePacket(app::ParseIsolatePacket packet);

signals:
    void toMain(app::ParseIsolatePacket packet);

private:
    // Takes a batch that came: the batch before it is gone through now.
    void receiveBatch(LineBatchPtr batch);
    // Goes through the lines of the batch that waits, if any, and sends its results and
    // `parsed`.
    void parseWaitingBatch();
    // `readAhead`: the batch's scans were given to the helpers when it came (and are the
    // read-ahead's current ones).
    void parseBatch(const LineBatch& batch, bool readAhead);
    // The lines of `batch` the helpers may read ahead: all but the last, which is held.
    static std::span<const std::string_view> readAheadLines(const LineBatch& batch);
    // `withoutBreaks`: the line is known to hold no CR or line feed.
    void parseLine(std::string_view line, bool withoutBreaks);
    // Helper threads that read scans ahead: the machine's threads but three (this one,
    // the host's reader and the interface thread), at most six. None up to three
    // threads: this thread then reads every scan itself.
    static unsigned readAheadHelpers();
    void sendResults();
    // Parses the line held back, if any.
    void parseHeldLine();
    void finish(bool lastLineCut);
    void takeOldestRecord();

    // Two blocks made ready ahead keep well ahead of the parse (a fresh block is ready in a
    // few milliseconds, the parse fills one in more than ten); each block more would
    // mostly be made ready for nothing when the log ends, and unmapped unused.
    static constexpr std::size_t kStorageBlocksAhead = 2;

    // Declared before the parser, so that it outlives it.
    qor::ScanStorageSupply _storage{KeptScanMemory::memory(), qor::ScanStorageSupply::kBlockBytes,
                                    kStorageBlocksAhead};
    // The batch that came last, gone through when the next packet comes; its scans may be
    // read ahead meanwhile (`_waitingReadAhead`). Declared before the read-ahead, so that
    // the lines outlive every helper that reads them.
    LineBatchPtr _waiting;
    bool _waitingReadAhead = false;
    std::uint64_t _batchesReceived = 0;
    qor::ScanReadAhead _readAhead{readAheadHelpers()};
    qor::QlxParser _parser;
    ParseIsolatePacket::Results _results;
    std::string _heldLine;
    bool _heldWithoutBreaks = false;
    bool _holding = false;
    bool _closed = false;
};

}  // namespace app
