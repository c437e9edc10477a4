/*
 * Gives each dialog that reading a scan-log file can show its own key, so that the kinds of
 * failure and the progress display can be told apart by name.
 */
#pragma once

#include "Page/Keys/WidgetTestIdentify.h"

namespace app {

// Keys of the dialogs of reading a scan-log file (prefix "LogExtractor").
class LogExtractorKey : public WidgetTestIdentify {
public:
    LogExtractorKey()
        : WidgetTestIdentify(QStringLiteral("LogExtractor"))
        , _notQlxFile(createUniqueKey(QStringLiteral("NotQlxFile")))
        , _invalidSize(createUniqueKey(QStringLiteral("InvalidSize")))
        , _invalidContnt(createUniqueKey(QStringLiteral("InvalidContent")))
        , _readProgress(createUniqueKey(QStringLiteral("ReadProgress")))
        , _fileNotExist(createUniqueKey(QStringLiteral("FileNotExist"))) {}

    const WidgetKey& notQlxFile() const { return _notQlxFile; }
    const WidgetKey& invalidSize() const { return _invalidSize; }
    // The text behind this key is "LogExtractorInvalidContent", which is not spelled like the
    // accessor; a search by objectName has to use the text.
    const WidgetKey& invalidContnt() const { return _invalidContnt; }
    const WidgetKey& readProgress() const { return _readProgress; }
    const WidgetKey& fileNotExist() const { return _fileNotExist; }

private:
    WidgetKey _notQlxFile;
    WidgetKey _invalidSize;
    WidgetKey _invalidContnt;
    WidgetKey _readProgress;
    WidgetKey _fileNotExist;
};

}  // namespace app
