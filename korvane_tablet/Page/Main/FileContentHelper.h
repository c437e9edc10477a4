#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include <QCoroTask>

#include "File/Plom/IContents.h"
#include "SettingItem/Model/SettingItemModel.h"
#include "VntLib/Data/Information/InformationRecord.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace app {

class SensorModelBase;

// The steps that adopt settings that do not come from the connected sensor (a
// project file, a scan-log header): the model and its information, the region and
// sensor parameters handed to their pages, and the display of region parameters.
// Stateless; every operation reaches the shared state through the screen context.
class FileContentHelper {
public:
    // The information becomes the given records, the plug-in the selected model, and
    // its region and sensor parameter definitions go to the sensor-side holders.
    static void updateAllParameters(QWidget* context, const SensorModelBase& model,
                                    const std::vector<qor::InformationRecord>& records);
    // The region parameter page adopts the content's region parameters; without any,
    // it goes to its defaults when `reset` is set and stays as it is otherwise.
    static void updateRegionParameters(QWidget* context, qor::IContents& content,
                                       const qor::VntInformation& information, bool reset);
    // The same for the sensor parameter page with the given definitions.
    static void updateSensorParameters(QWidget* context, qor::IContents& content,
                                       const qor::ParameterDefinitionList& definitions, bool reset);
    // The reference page adopts the content's reference area: its parameters (those
    // named by the definitions) as edited and unedited values, with the default of the
    // setting item of the same id (0 without one), and its layers. Without a reference
    // area the page goes to its defaults when `reset` is set and stays as it is otherwise.
    static void updateReferenceArea(
        QWidget* context, qor::IContents& content, const qor::ParameterDefinitionList& definitions,
        const std::vector<std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>>& settingModels,
        bool reset);
    // Region parameters that differ between areas switch the display from per area to
    // per region, once, after telling the user; the preference follows.
    static QCoro::Task<> updateRegionParamterDisplayConfigurationIfNeeded(QPointer<QWidget> context);
};

}  // namespace app
