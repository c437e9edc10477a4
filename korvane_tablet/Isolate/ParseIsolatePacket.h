#pragma once

#include <QMetaType>
#include <QString>

#include <variant>

#include "File/QlxLog/Header.h"
#include "File/QlxLog/LogRecord.h"
#include "Isolate/ParseIdentifier.h"

namespace app {

// One message between the interface side and a parse worker: a line towards the
// worker, a Header or a LogRecord back. Copied when it crosses threads.
struct ParseIsolatePacket {
    using Payload = std::variant<std::monostate, QString, qor::Header, qor::LogRecord>;

    ParseIdentifier identifier = ParseIdentifier::ack;
    Payload payload;
};

}  // namespace app

Q_DECLARE_METATYPE(app::ParseIsolatePacket)
