#pragma once

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPostWriteProcess.h"
#include "SettingItem/Model/SettingItemModelBase.h"

class QWidget;

namespace app {

class IParameterSensorService;
class SensorModelBase;

// Operations of the sensor-parameter page that need the screen context or the
// model plug-in; no state of their own.
class ParameterPageLogic {
public:
    // Clamps numeric values to the model's item limits (flagging the page's
    // hasIncompatibleData) and hands them on: as edit values while a sensor is
    // connected and no write-all runs, or while a project is imported;
    // otherwise to the sensor-side holder, from which they return as originals.
    static void apply(ParameterPageNotifier& page, QWidget* context, const ParameterEntries& entries);
    // Connected: every edit value to its default. Otherwise the model's initial
    // values go to the sensor-side holder.
    static void setDefault(ParameterPageNotifier& page, QWidget* context);
    // The reboot or reconnection a written parameter asks for, then its message.
    static QCoro::Task<bool> executePostWriteProcess(qor::ParameterValue value, ParameterPostWriteProcess process,
                                                     IParameterSensorService& service, QWidget* context);

    // The item of the model's setting groups whose id is the name; none without.
    static std::shared_ptr<const inputs::SettingItemModelBase> findItem(const SensorModelBase* model,
                                                                         const std::string& name);
    // The initial value of an item as a parameter value.
    static qor::ParameterValue defaultValueOf(const inputs::SettingItemModelBase& item);
    static std::optional<ParameterPostWriteProcess> postWriteProcessOf(const inputs::SettingItemModelBase& item);
    // The value clamped to a numeric item's limits; the value itself otherwise.
    static qor::ParameterValue clampToItem(const qor::ParameterValue& value, const inputs::SettingItemModelBase* item);

    ParameterPageLogic() = delete;
};

}  // namespace app
