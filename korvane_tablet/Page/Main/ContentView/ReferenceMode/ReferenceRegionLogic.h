#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceGenerationTiming.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Data/Reference/ReferenceRangeGroup.h"
#include "VntLib/Protocol/ComStatus.h"

namespace app {

class ReferencePageNotifier;
class SensorServiceProvider;

// The operations of the reference region panel: Generate (the sensor generates its reference
// area, the program waits and reads it back), Add and Delete of a vertex of the current layer.
// Made afresh by every build of the panel, with the panel as its screen.
class ReferenceRegionLogic {
public:
    ReferenceRegionLogic(ReferencePageNotifier& page, QWidget* context,
                         ReferenceGenerationTiming timing = ReferenceGenerationTiming());

    // A generation that fails puts down the edit discard flag it raised and starts the
    // measurement it stopped again before the failure goes on.
    QCoro::Task<> generateArea();
    void addVertex();
    void removeVertex();

    // Reads every layer until none answers generatingReference any more (at most 10 passes).
    QCoro::Task<qor::ComStatus> _checkGenFinished(SensorServiceProvider& service);

private:
    // What a generation holds while it runs.
    struct Taken {
        bool measurement = false;
        bool discarding = false;
    };
    QCoro::Task<> _generateArea(Taken& taken);
    QCoro::Task<> _waitForReferenceAreaGeneration(SensorServiceProvider& service);
    void _markAllLayersInError();
    void _finishEdit(const qor::ReferenceLayerRecord& layer);
    static int _trySetRangeInSameGroup(qor::ReferenceLayerRecord& layer, const qor::ReferenceRangeGroup& run, int next,
                                       int current);
    static int _lookUpInsertPosFromStart(const qor::VntInformation& information, qor::ReferenceLayerRecord& layer);
    static std::optional<int> _searchForEditVertex(const qor::ReferenceLayerRecord& layer,
                                                   const qor::VntInformation& information, int step);

    ReferencePageNotifier& _page;
    QPointer<QWidget> _context;
    std::shared_ptr<inputs::MessageDialog> _dialog;
    ReferenceGenerationTiming _timing;
};

}  // namespace app
