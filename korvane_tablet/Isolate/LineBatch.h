#pragma once

#include <QMetaType>
#include <QtGlobal>

#include <memory>

#include "Channel/TextLines.h"

namespace app {

// Consecutive lines of a file as the read worker hands them on: the UTF-8 bytes
// of each line without its line end (text.withoutBreaks when no line holds a CR),
// held in place in the host's answer, and what
// they stand for in the file, each line counted with a CR LF. Shared, never
// changed, once made: the interface side passes it to the parse worker without
// copying the text.
struct LineBatch {
    TextLines text;
    qint64 bytes = 0;
};

using LineBatchPtr = std::shared_ptr<const LineBatch>;

}  // namespace app

Q_DECLARE_METATYPE(app::LineBatchPtr)
