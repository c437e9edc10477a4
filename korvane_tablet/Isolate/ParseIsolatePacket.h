#pragma once

#include <QMetaType>
#include <QString>

#include <memory>
#include <variant>
#include <vector>

#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecord.h"
#include "Isolate/LineBatch.h"
#include "Isolate/ParseIdentifier.h"

namespace app {

// One message between the interface side and a parse worker: a line or a batch
// of lines towards the worker; back, the headers and records they gave, in
// order. Copied when it crosses threads; the batches in it are shared, not copied.
struct ParseIsolatePacket {
    using Result = std::variant<qor::Header, qor::LogRecord>;
    using Results = std::shared_ptr<std::vector<Result>>;
    using Payload = std::variant<std::monostate, QString, LineBatchPtr, Results>;

    ParseIdentifier identifier = ParseIdentifier::ack;
    Payload payload;
};

}  // namespace app

Q_DECLARE_METATYPE(app::ParseIsolatePacket)
