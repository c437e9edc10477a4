/*
 * Carries region parameter values between the page state and the sensor service as lists of
 * records. Reading builds a request for every position and lets a callback flag the failures.
 * Writing takes a snapshot of the page, sends it record by record, then applies only the regions
 * that were not refused. Both reset the page's error flags first, so the flags describe the latest
 * run. A time-out is kept apart from other failures because it makes the sensor-level calls
 * disconnect. apply() decides whether values land as edits or in the sensor-side holder.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageLogic.h"

#include <algorithm>
#include <memory>

#include <QPointer>

#include "Dialog/Extension/StreamBoolExt.h"
#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Model/SensorModelBase.h"
#include "SettingItem/Model/SettingNumericModel.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

int regionParameterLogicMaxAreas(const qor::VntInformation& info) { return info._getValue<int>("max_areas", 32); }
int regionParameterLogicMaxRegions(const qor::VntInformation& info) { return info._getValue<int>("max_regions", 3); }

// Writes the records in order; one result per record. A time-out ends the
// sequence and sets `timedOut`; a refused record marks its region in error.
QCoro::AsyncGenerator<bool> regionParameterLogicWrites(RegionParameterPageNotifier& page,
                                                       IParameterSensorService& service,
                                                       std::vector<qor::RegionParameterRecord> records,
                                                       std::shared_ptr<bool> alive, bool& timedOut) {
    for (const auto& record : records) {
        const qor::ComStatus status = co_await service.writeRegionParameter(record);
        if (!*alive) co_return;
        if (status == qor::ComStatus::timeout) {
            // Nothing is yielded for the record that timed out, so the caller receives fewer
            // results than records: if the third of four times out, it gets two.
            timedOut = true;
            co_return;
        }
        // A refusal does not stop the sequence; the region is flagged, false is yielded and the
        // next record follows.
        if (status != qor::ComStatus::success) page.setError(record.areaIndex, record.regionIndex);
        co_yield status == qor::ComStatus::success;
    }
}

}  // namespace

std::vector<qor::RegionParameterRecord> RegionParameterPageLogic::generateAllForRead(RegionParameterPageNotifier& page) {
    std::vector<qor::RegionParameterRecord> records;
    IParameterSensorService* service = page.environment().service;
    if (!service) return records;
    const auto info = service->information();
    qor::OrderedMap<qor::ParameterDetail> map;
    // The names are collected once, and every record below gets its own copy of this map.
    for (const auto& name : service->regionParameterNotifier().definitions().keys()) {
        map.insertOrAssign(name, qor::ParameterDetail{name, ""});
    }
    const int areas = regionParameterLogicMaxAreas(*info);
    const int regions = regionParameterLogicMaxRegions(*info);
    for (int a = 0; a < areas; ++a) {
        // With 2 areas and 3 regions the order is (0,0), (0,1), (0,2), (1,0), (1,1), (1,2).
        for (int r = 0; r < regions; ++r) records.emplace_back(a, r, map);
    }
    return records;
}

QCoro::Task<qor::ComStatus> RegionParameterPageLogic::read(RegionParameterPageNotifier& page, QWidget* context,
                                                           std::vector<qor::RegionParameterRecord> records) {
    // An empty list counts as success and leaves the error flags of the previous run as they are.
    if (records.empty()) co_return qor::ComStatus::success;
    IParameterSensorService* service = page.environment().service;
    if (!service) co_return qor::ComStatus::failure;
    page.resetAllError();
    QPointer<QWidget> screen(context);
    // The callback holds the page by reference, so the page has to stay alive until the read has
    // finished.
    IParameterSensorService::RegionReadCallback onResult = [&page](const qor::RegionParameterRecord& record,
                                                                   bool failed) {
        if (failed) page.setError(record.areaIndex, record.regionIndex);
    };
    co_return co_await service->readRegionParametersWithProgress(screen, std::move(records), std::move(onResult));
}

// Returns true when there is nothing to read (no service, a sensor without several layers, no
// window) and otherwise only when the whole read succeeded. A failure other than a time-out
// returns false without disconnecting.
QCoro::Task<bool> RegionParameterPageLogic::readFromSensor(RegionParameterPageNotifier& page, QWidget* context) {
    IParameterSensorService* service = page.environment().service;
    QPointer<QWidget> screen(context);
    if (!service || !service->information()->supportsMultiLayer() || !screen) co_return true;
    const qor::ComStatus status = co_await read(page, screen, generateAllForRead(page));
    // The window closed while the sensor was asked: the page is gone with it.
    if (!screen) co_return false;
    if (status == qor::ComStatus::timeout) {
        // The reading state is ended before the disconnect is awaited, so it is already off while
        // that call is pending.
        page.environment().readingFromSensor(false);
        co_await service->disconnect();
        co_return false;
    }
    co_return status == qor::ComStatus::success;
}

// Flattens the areas into one list in their given order. A record is dropped only if position and
// parameters both match an earlier one: (1,0) twice with equal values is sent once, but with
// different values both are sent, in order.
std::vector<qor::RegionParameterRecord> RegionParameterPageLogic::generateForWrite(const qor::AreaParameterData& data) {
    std::vector<qor::RegionParameterRecord> records;
    for (const auto& area : data.areas) {
        for (const auto& region : area.regions) {
            const bool seen = std::any_of(records.begin(), records.end(), [&region](const auto& r) {
                return r.areaIndex == region.areaIndex && r.regionIndex == region.regionIndex &&
                       r.parameters == region.parameters;
            });
            if (!seen) records.emplace_back(region.areaIndex, region.regionIndex, region.parameters);
        }
    }
    return records;
}

QCoro::Task<qor::ComStatus> RegionParameterPageLogic::writeWithProgress(RegionParameterPageNotifier& page,
                                                                        QWidget* context,
                                                                        std::vector<qor::RegionParameterRecord> records) {
    IParameterSensorService* service = page.environment().service;
    if (!service) co_return qor::ComStatus::failure;
    page.resetAllError();
    // The generator sets this local through a reference, so it must stay in this coroutine's frame
    // until the progress has ended.
    bool timedOut = false;
    // Has to be counted before records is moved into the generator below.
    const int total = static_cast<int>(records.size());
    const auto alive = std::make_shared<bool>(true);
    const auto& texts = LocaleSettings::instance().currentTranslations().message().writeToSensor();
    const QString title = texts.regionSettings().progress();
    const inputs::LineProgressOptions options{.perIncrement = 1, .visibleCancel = false};
    auto steps = regionParameterLogicWrites(page, *service, std::move(records), alive, timedOut);
    const auto state = co_await inputs::StreamBoolExt::showLineProgress(std::move(steps), context, total, title, options);
    // Tested first because a time-out also ends the sequence early and would otherwise be reported
    // as a plain failure.
    if (timedOut) co_return qor::ComStatus::timeout;
    // Both conditions matter: completedAll() is about the results that arrived, and the count
    // shows that one arrived for each record.
    co_return (state.completedAll() && state.received == total) ? qor::ComStatus::success : qor::ComStatus::failure;
}

QCoro::Task<bool> RegionParameterPageLogic::writeToSensor(RegionParameterPageNotifier& page, QWidget* context,
                                                          bool isDirtyOnly) {
    IParameterSensorService* service = page.environment().service;
    // A sensor without several layers has nothing to write here, so this counts as done and not as
    // a failure.
    if (!service || !service->information()->supportsMultiLayer()) co_return true;
    if (!page.isDirty() && isDirtyOnly) co_return true;
    QPointer<QWidget> screen(context);
    // A clean page asked for dirty data only has returned above, so isDirtyOnly alone decides
    // here. The copy is taken before the write suspends, and the same copy is filtered afterwards,
    // so edits made meanwhile are not mistaken for written values.
    const qor::AreaParameterData data = (page.isDirty() && isDirtyOnly) ? page.getDirtyData() : page.getAllData();
    if (!screen) co_return !page.isDirty();
    const qor::ComStatus status = co_await writeWithProgress(page, screen, generateForWrite(data));
    if (status == qor::ComStatus::timeout) {
        co_await service->disconnect();
        co_return false;
    }
    if (screen) {
        // A region the sensor refused keeps its values only as edits: applying
        // it would make them the unedited values (during a write-all) although
        // the sensor never took them.
        qor::AreaParameterData written;
        // The flags tested here were reset at the start of this write, so they name only its
        // refusals. If region 1 of regions 0, 1 and 2 was refused, 0 and 2 are kept; an area with
        // every region refused is left out.
        for (const auto& area : data.areas) {
            qor::AreaParameterRecord kept;
            for (const auto& region : area.regions) {
                if (!page.isErrorRegion(region.areaIndex, region.regionIndex)) kept.regions.push_back(region);
            }
            if (!kept.regions.empty()) written.areas.push_back(std::move(kept));
        }
        page.apply(screen, written);
    }
    co_return !page.isDirty();
}

void RegionParameterPageLogic::apply(RegionParameterPageNotifier& page, QWidget* context,
                                     const qor::AreaParameterData& data) {
    (void)context;
    const auto& env = page.environment();
    // Cleared before anything can return, so the flag never carries over from earlier data.
    page.setHasIncompatibleData(false);
    IParameterSensorService* service = env.service;
    if (!service) return;
    auto& holder = service->regionParameterNotifier();
    const SensorModelBase* model = env.model();
    // Importing always goes to the edits, connected or not. Without an import, a disconnected
    // sensor or a running write-all sends the values to the holder.
    const bool toEdit = (service->isConnected() && !env.writingToSensor()) || env.importing();
    for (const auto& area : data.areas) {
        for (const auto& region : area.regions) {
            for (const auto& [name, detail] : region.parameters) {
                const qor::ParameterDefinition* definition = holder.definitions().find(name);
                // Names the sensor does not define, or whose type is unknown, are skipped without
                // raising the incompatible flag.
                if (!definition || definition->type == qor::ParameterType::unknown) continue;
                const std::int64_t converted = qor::ParameterType::toValue<std::int64_t>(detail.value, definition->type, 0);
                std::int64_t value = converted;
                if (model) {
                    for (const auto& item : model->regionParameters()) {
                        if (!item || item->id.toStdString() != name) continue;
                        if (const auto* numeric = dynamic_cast<const inputs::SettingNumericModel<inputs::SettingInt>*>(item.get())) {
                            // std::clamp is undefined when the upper limit is below the lower one,
                            // so the upper is raised to at least min. With limits 0 to 100, 120
                            // becomes 100; with min 10 and max 5, every value becomes 10.
                            value = std::clamp<std::int64_t>(value, numeric->min, std::max(numeric->min, numeric->max));
                        }
                        break;
                    }
                }
                // Compared with the converted number, so only clamping raises the flag. Without a
                // model or a matching numeric item the value is unchanged and passes unflagged.
                if (value != converted) page.setHasIncompatibleData(true);
                if (toEdit) {
                    page.updateEditValue(region.areaIndex, region.regionIndex, name, value);
                    continue;
                }
                // The holder keeps only the positions of the sensor's geometry.
                const auto& held = holder.areaData();
                if (region.areaIndex < 0 || region.areaIndex >= held.length()) continue;
                if (region.regionIndex < 0 || region.regionIndex >= held[region.areaIndex].length()) continue;
                // Hands on the text as it came, so a value out of limits raises the flag above but
                // still reaches the holder unchanged.
                holder.setDetail(qor::RegionParameterDetail(name, detail.value, region.areaIndex, region.regionIndex));
            }
        }
    }
}

void RegionParameterPageLogic::setDefault(RegionParameterPageNotifier& page, QWidget* context) {
    (void)context;
    const auto& env = page.environment();
    IParameterSensorService* service = env.service;
    if (!service || !service->information()->supportsMultiLayer()) return;
    // While connected only the edit values change, so the defaults still have to be written to
    // reach the sensor.
    if (service->isConnected()) {
        page.setAllDefaultValue();
        return;
    }
    const SensorModelBase* model = env.model();
    if (!model) return;
    auto& holder = service->regionParameterNotifier();
    for (const auto& item : model->regionParameters()) {
        if (!item) continue;
        const qor::ParameterDefinition* definition = holder.definitions().find(item->id.toStdString());
        if (!definition) continue;
        // The holder stores text, so the default is formatted by the sensor's own definition; a
        // default that cannot be formatted leaves that parameter as it was.
        const auto text = definition->_getValueStr(qor::ParameterValue{static_cast<std::int64_t>(item->defaultValue)});
        if (!text) continue;
        holder.setDetailForAllRegion(qor::ParameterDetail{definition->name, *text});
    }
}

}  // namespace app
