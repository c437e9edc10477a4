#pragma once

#include <QObject>

#include "File/QlxLog/QlxParser.h"
#include "Isolate/ParseIsolatePacket.h"

namespace app {

// The parse worker: lives on its own thread and turns scan-log lines into the
// header and the records. While the header is read it sends the whole header after
// every line; then each record once the next one begins, and the last one at the
// end. A line the parser rejects gives `error`, and parsing goes on.
class ParseIsolate : public QObject {
    Q_OBJECT
public:
    static inline const QString kEndMarker = QStringLiteral("\n\n");

public slots:
    void setUp();
    void handlePacket(app::ParseIsolatePacket packet);

signals:
    void toMain(app::ParseIsolatePacket packet);

private:
    void finish();
    void sendOldestRecord();

    qor::QlxParser _parser;
    bool _closed = false;
};

}  // namespace app
