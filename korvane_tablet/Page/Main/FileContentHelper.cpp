#include "Page/Main/FileContentHelper.h"

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/RootPage.h"
#include "Page/Model/SensorModelBase.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "i18n/LocaleSettings.h"

namespace app {

void FileContentHelper::updateAllParameters(QWidget* context, const SensorModelBase& model,
                                            const std::vector<qor::InformationRecord>& records) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    RootSensorState& sensor = root->sensorState();
    sensor.sensorInformationNotifier().update(records);
    const std::string name = model.information().modelName();
    root->editState().selectModel(&name);
    sensor.regionParameterNotifier().setDefinitions(model.regionParamDefs());
    sensor.sensorParameterNotifier().setDefinitions(model.params());
    sensor.referenceParameterNotifier().setDefinitions(model.referenceParamDefs());
}

void FileContentHelper::updateRegionParameters(QWidget* context, qor::IContents& content,
                                               const qor::VntInformation& information, bool reset) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    RegionParameterPageNotifier& page = root->editState().regionPage();
    if (auto params = content.areaParams(information.hasLaserOffArea())) {
        page.apply(context, *params);
    } else if (reset) {
        page.setDefault(context);
    }
}

void FileContentHelper::updateSensorParameters(QWidget* context, qor::IContents& content,
                                               const qor::ParameterDefinitionList& definitions, bool reset) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    ParameterPageNotifier& page = root->editState().parameterPage();
    std::optional<std::vector<qor::ParameterEntry<qor::ParameterValue>>> params;
    if (definitions) params = content.sensorParams(*definitions);
    if (params) {
        page.apply(context, *params);
    } else if (reset) {
        page.setDefault(context);
    }
}

QCoro::Task<> FileContentHelper::updateRegionParamterDisplayConfigurationIfNeeded(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    if (root->editState().areRegionParamsSameValue()) co_return;
    const auto& texts = LocaleSettings::instance().currentTranslations().message().readFromSensor().area();
    inputs::MessageDialog messages(context);
    co_await messages.showNotification(texts.changePerRegion());
    root = RootPage::of(context);
    if (!root) co_return;
    root->editState().editorPage().setIsSetDelayForEachArea(false);
    co_await root->preferences().isSetDelayForEachArea().setValue(false);
}

}  // namespace app
