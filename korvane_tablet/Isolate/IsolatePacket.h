#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

#include "Isolate/Identifier.h"

namespace app {

// One message between the interface side and a background worker. Packets are
// plain values: they are copied when they cross to the other thread, so neither
// side ever holds an object of the other.
struct IsolatePacket {
    Identifier identifier = Identifier::ack;
    QVariant value;               // a path, a LineBatchPtr of lines read, a bool, or none
    std::optional<QString> text;  // the text to write, or none
};

}  // namespace app

Q_DECLARE_METATYPE(app::IsolatePacket)
