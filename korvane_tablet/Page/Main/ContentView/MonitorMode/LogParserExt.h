#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include "File/QlxLog/QlxContents.h"

namespace app {

class ILogLoadTarget;
class LogPlayerNotifier;

// Makes a loaded scan log the state of the whole program.
class LogParserExt {
public:
    struct Counts {
        int maxAreas = 2;
        int layers = 3;
        int maxRegions = 5;
    };

    // False, with its error shown and the player unloaded, when the log's model has
    // no plug-in.
    static QCoro::Task<bool> applyLogSettings(ILogLoadTarget& target, LogPlayerNotifier& player,
                                              qor::QlxContents& contents, QPointer<QWidget> context);

    // The counts of the plug-in's records ("max_areas", "number_of_layers",
    // "max_regions", hexadecimal), replaced by those of the log's areas when it
    // has areas with layers.
    static Counts counts(const std::vector<qor::InformationRecord>& pluginRecords,
                         const std::optional<qor::AreaData>& areas);
};

}  // namespace app
