#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"

#include <cstdio>
#include <memory>
#include <set>

#include <QPointer>
#include <QWidget>

#include "Dialog/MessageDialog.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerPair.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "RegionPath/ParseAreaPath.h"
#include "VntLib/Data/Notifier/AreaDataNotifier.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "app/Translations.h"

namespace app {

namespace {

int areaEditorLayers(const qor::VntInformation& information) {
    return std::max(information._getValue<int>("number_of_layers", 1), 1);
}

int areaEditorRegions(const qor::VntInformation& information) {
    return information._getValue<int>("max_regions", 3);
}

}  // namespace

// --- reading ----------------------------------------------------------------------------------------

QCoro::Task<bool> AreaEditorPageLogic::readFromSensor(QWidget* context, LayerDrawRecordNotifier& model) {
    IAreaEditorServices* services = model.services();
    if (!services || !services->sensorService()) co_return false;
    QPointer<QWidget> screen(context);
    SensorServiceProvider& sensor = *services->sensorService();

    // The read makes every slot that is not in error show what the sensor holds: pending edits
    // are lost. Read-all asks about every page before it starts; the page's own Read asks here.
    if (!services->isReadingFromSensor() && model.isEdited()) {
        QStringList lines = Translations::current().message().readFromSensor().confirm();
        lines << QStringLiteral("- ") + model.getPageName();
        inputs::MessageDialog dialog(context);
        const bool discard = co_await dialog.showConfirm(lines);
        if (!screen || !discard) co_return true;
    }

    const auto information = services->information();
    const int layers = areaEditorLayers(*information);
    auto good = std::make_shared<std::set<AreaLayerPair>>();
    auto sink = [&model, services, good, layers](const qor::ARResult& result) {
        const int area = result.areaNumber;
        const int layer = result.layer.id();
        if (result.failedRegions.empty()) {
            model.resetError(area, layer);
            good->insert({area, layer});
        } else {
            model.setError(area, layer);
        }
        services->repaintPreview(area * layers + layer);
    };

    services->setEditDiscardFlag(false);
    const qor::ComStatus status = co_await sensor.readAreas(std::move(sink));
    if (!screen) co_return false;

    if (status == qor::ComStatus::timeout) {
        services->setIsReadingFromSensor(false);
        co_await sensor.disconnect();
        co_return false;
    }
    if (status == qor::ComStatus::cancel) {
        model._setAllError(information->hasLaserOffArea());
        services->repaintArea(true);
        co_return false;
    }

    model.discardEditValue();
    for (const AreaLayerPair& pair : *good) model.clearHistory(pair.area, pair.layer);

    EditorModePageNotifier& page = services->pageState();
    if (page.isSetDelayForEachArea() && !services->areRegionParamsSameValue()) {
        inputs::MessageDialog dialog(context);
        co_await dialog.showNotification(Translations::current().message().readFromSensor().area().changePerRegion());
        if (!screen) co_return false;
        page.setIsSetDelayForEachArea(false);
        co_await services->storeSetDelayForEachArea(false);
        if (!screen) co_return false;
    }

    const int currentArea = static_cast<int>(page.currentAreaId());
    const int currentLayer = static_cast<int>(page.currentLayerIdValue());
    const LayerEditRecord* current = model[currentArea * layers + currentLayer];
    if (current && current->edit() && page.currentVertex() != 0) {
        const qor::LayerRecord& layer = *current->edit();
        const std::int64_t region = page.currentRegionId();
        if (region >= 0 && region < layer.length() && layer[static_cast<int>(region)] &&
            page.currentVertex() >= LayerDrawRecordNotifier::regionVertexCount(*layer[static_cast<int>(region)])) {
            page.setCurrentVertex(0);
        }
    }

    services->repaintArea(true);
    services->repaintAllPreviews();
    const int areaCount = information->maxAreas() - (information->hasLaserOffArea() ? 1 : 0);
    co_return static_cast<int>(good->size()) == areaCount * layers;
}

// --- writing ----------------------------------------------------------------------------------------

QCoro::Task<bool> AreaEditorPageLogic::writeToSensor(QWidget* context, LayerDrawRecordNotifier& model,
                                                     bool isDirtyOnly) {
    IAreaEditorServices* services = model.services();
    if (!services || !services->sensorService()) co_return false;
    QPointer<QWidget> screen(context);
    SensorServiceProvider& sensor = *services->sensorService();
    const auto information = services->information();

    if (isDirtyOnly && !model.isDirty()) co_return true;

    std::vector<qor::LayerRecord> copies;
    std::vector<AreaLayerPair> pairs;
    const std::vector<qor::AreaRecord> source = isDirtyOnly ? model.getDirtyData() : model.getAllData();
    const std::size_t from = !isDirtyOnly && model.laserOff() ? 1 : 0;
    for (std::size_t a = from; a < source.size(); ++a) {
        const qor::AreaRecord& area = source[a];
        if (model.laserOff() && area.areaNumber == 0) continue;  // the laser-off area is never written
        for (const qor::LayerRecord& layer : area.layers) {
            copies.push_back(layer.clone());
            pairs.push_back({area.areaNumber, layer.id()});
        }
    }

    // What is written is what the canvas draws: the region paths clipped to the detectable area.
    if (!services->hasDetectableArea()) co_return false;
    std::vector<int> areaNumbers;
    areaNumbers.reserve(pairs.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
        copies[i] = AreaLayerRanges::withRanges(*information, copies[i]);
        areaNumbers.push_back(pairs[i].area);
    }

    auto failedSlots = std::make_shared<std::set<AreaLayerPair>>();
    auto onFailed = [&model, failedSlots](const std::set<qor::FailedArea>& failed) {
        for (const qor::FailedArea& pair : failed) {
            model.setError(pair.area, pair.layer);
            failedSlots->insert({pair.area, pair.layer});
        }
    };
    const qor::WriteAreaResultList result = co_await sensor.writeAreas(areaNumbers, copies, std::move(onFailed));
    if (!screen) co_return false;

    for (std::size_t i = 0; i < pairs.size(); ++i) model.clearEditRanges(pairs[i].area, pairs[i].layer, copies[i]);

    if (result.status == qor::ComStatus::timeout) {
        services->setIsWritingToSensor(false);
        co_await sensor.disconnect();
        co_return false;
    }

    if (result.status == qor::ComStatus::cancel) {
        // Nothing was sent: the marks stay as they were.
    } else if (information->supportsAreaCommit()) {
        // The sensor reports failed layers only for a commit it refused, and it is asked to commit
        // only when every region write was accepted: then the reported layers alone are in error,
        // though the service has turned their region results false.
        const bool everyRegionAccepted = result.status == qor::ComStatus::success || !failedSlots->empty();
        if (everyRegionAccepted) {
            for (const AreaLayerPair& pair : pairs) model.resetError(pair.area, pair.layer);
            for (const AreaLayerPair& pair : *failedSlots) model.setError(pair.area, pair.layer);
        } else {
            model._setAllError(model.laserOff());
        }
    } else {
        for (const AreaLayerPair& pair : pairs) {
            bool written = false;
            for (const qor::WriteAreaResponse& response : result.responses) {
                if (response.areaNumber == pair.area && response.layerId == pair.layer) {
                    written = response.isSuccess() && !response.regionResponses.empty();
                    break;
                }
            }
            if (written) {
                model.resetError(pair.area, pair.layer);
            } else {
                model.setError(pair.area, pair.layer);
            }
        }
    }

    services->setEditDiscardFlag(false);
    // Within write-all (or without a sensor) the written layers become the unedited ones through
    // the sensor-side data; failed slots keep their unedited layer and their edit. The page's own
    // Write changes no layer at all: the written slots stay edited until the next read, and a
    // failed slot keeps the user's edit, marked in error, so the next write sends it again
    // instead of the edit being swapped for the old layer.
    if (screen && (services->isWritingToSensor() || !services->isConnected())) {
        adoptWritten(model, LayerDrawRecordLogic::getErrorOriginalAndNotErrorEditData(model));
    }
    services->repaintArea(true);
    services->repaintAllPreviews();
    co_return !model.isError();
}

// --- applying ------------------------------------------------------------------------------------------

void AreaEditorPageLogic::apply(QWidget* /*context*/, LayerDrawRecordNotifier& model,
                                const std::vector<qor::AreaRecord>& areas) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    model.setHasIncompatibleData(false);
    const auto information = services->information();
    const int regions = areaEditorRegions(*information);
    const int limit = information->areaMaxRange();

    // A sensor that refuses detached regions is not sent any. Without a sensor the information is
    // the file's own, which also says so of a sensor that held a detached region all the same: the
    // file was written with the region, reading it keeps it, so opening it keeps it too (a file of
    // another model, taken in as edits, is judged by the model it is taken into).
    const bool refusesDetached =
        !information->supportsDetached() && (services->isConnected() || services->isImportingProject());
    bool replaced = false;
    std::vector<qor::AreaRecord> list;
    list.reserve(areas.size());
    for (const qor::AreaRecord& area : areas) {
        const bool over = area.isOverRange(limit);
        const bool detached = refusesDetached && area.hasDetachedRegion();
        if (over || detached) {
            list.push_back(qor::AreaRecord::empty(area.areaNumber, regions, area.length()));
            replaced = true;
        } else {
            list.push_back(area.clone());
        }
    }
    const auto firstHasMoreRegions = [&list, regions] {
        return !list.empty() && list.front().length() > 0 && list.front()[0].length() > regions;
    };
    if (replaced || firstHasMoreRegions()) model.setHasIncompatibleData(true);
    if (information->hasLaserOffArea()) {
        std::erase_if(list, [](const qor::AreaRecord& area) { return area.areaNumber == 0; });
    }

    if ((services->isConnected() && !services->isWritingToSensor()) || services->isImportingProject()) {
        if (firstHasMoreRegions() ||
            (!list.empty() && list.front().length() != areaEditorLayers(*information))) {
            model.setHasIncompatibleData(true);
        }
        model.setEditRecords(qor::AreaData(std::move(list)), services->isImportingProject());
    } else {
        services->areaDataNotifier().update(std::move(list));
    }
}

// The layers a write leaves are what the sensor took and what it held before: nothing of them
// is judged the way a file's areas are (an area with a region the information calls detached,
// read from this very sensor, is what it holds, not something to empty).
void AreaEditorPageLogic::adoptWritten(LayerDrawRecordNotifier& model, std::vector<qor::AreaRecord> areas) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    if (services->information()->hasLaserOffArea()) {
        std::erase_if(areas, [](const qor::AreaRecord& area) { return area.areaNumber == 0; });
    }
    services->areaDataNotifier().update(std::move(areas));
}

void AreaEditorPageLogic::setDefault(QWidget* /*context*/, LayerDrawRecordNotifier& model) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    const auto information = services->information();
    const int areas = information->maxAreas();
    const int layers = areaEditorLayers(*information);
    const int regions = areaEditorRegions(*information);
    const int first = information->hasLaserOffArea() ? 1 : 0;
    const int count = std::max(areas - first, 0);
    if (services->isConnected()) {
        model.setEditRecords(qor::AreaData::empty(count, regions, layers));
        return;
    }
    std::vector<qor::AreaRecord> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) list.push_back(qor::AreaRecord::empty(i + first, regions, layers));
    services->areaDataNotifier().update(std::move(list));
}

// --- adopting the sensor side ----------------------------------------------------------------------------

// The area data with step ranges filled in from the shapes replaces the sensor-side copy once.
// The notification of that replacement comes back here and adopts the data as it stands, so a
// region whose shape yields no range (an empty one) never starts the filling over again.
void AreaEditorPageLogic::adoptAreaData(LayerDrawRecordNotifier& model) {
    IAreaEditorServices* services = model.services();
    if (!services) return;
    qor::AreaDataNotifier& notifier = services->areaDataNotifier();
    const std::shared_ptr<const qor::AreaData> data = notifier.value();
    if (!data) return;
    static bool adoptingFilledAreas = false;
    const auto information = services->information();
    if (!adoptingFilledAreas && information) {
        if (auto filled = qor::ParseAreaPath::calcAreaRange(*data, *information)) {
            // calcAreaRange numbers areas by position: keep the sensor's numbers.
            for (std::size_t i = 0; i < filled->size() && i < data->areas.size(); ++i) {
                (*filled)[i].areaNumber = data->areas[i].areaNumber;
            }
            struct Adopting {
                Adopting() { adoptingFilledAreas = true; }
                ~Adopting() { adoptingFilledAreas = false; }
                Adopting(const Adopting&) = delete;
                Adopting& operator=(const Adopting&) = delete;
            } adopting;
            notifier.update(std::move(*filled));
            return;
        }
    }
    model.setRecords(*data, services->editDiscardFlag());
}

}  // namespace app
