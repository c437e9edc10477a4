/*
 * Carries what was read from a file or a sensor model into the page state of the RootPage found
 * from a widget. Without a RootPage the functions do nothing. The three content updates share one
 * rule: data that is present is applied, while missing data sets the page to its defaults if reset
 * is true and otherwise leaves it as it was. The last function is a coroutine that tells the
 * operator about differing region parameters and then switches the per-area delay setting off.
 */
#include "Page/Main/FileContentHelper.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceAreaEditRecord.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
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
    // Without definitions the content is not asked at all, and params stays empty just as if the
    // content had no sensor parameters.
    if (definitions) params = content.sensorParams(*definitions);
    if (params) {
        page.apply(context, *params);
    } else if (reset) {
        page.setDefault(context);
    }
}

void FileContentHelper::updateReferenceArea(
    QWidget* context, qor::IContents& content, const qor::ParameterDefinitionList& definitions,
    const std::vector<std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>>>& settingModels, bool reset) {
    RootPage* root = RootPage::of(context);
    if (!root) return;
    ReferencePageNotifier& page = root->editState().referencePage();
    // With no definitions the list stays empty, and the content is still asked for its reference.
    std::vector<std::string> names;
    if (definitions) {
        for (const auto& definition : *definitions) names.push_back(definition.name);
    }
    const auto reference = content.reference(names);
    if (!reference) {
        if (reset) page.setDefault(context);
        return;
    }
    ReferenceParameterRecord parameters;
    for (const auto& [name, fileValue] : reference->parameters) {
        // The default comes from the first setting model whose id equals the parameter's name;
        // null models are passed over, and 0 stays if none matches.
        int defaultValue = 0;
        for (const auto& item : settingModels) {
            if (!item || item->id.toStdString() != name) continue;
            defaultValue = static_cast<int>(item->defaultValue);
            break;
        }
        // A value beyond int is outside every item's limits; it stays beyond them.
        const int value = static_cast<int>(
            std::clamp<std::int64_t>(fileValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        // The file's value becomes both the edited and the original value, while the default stays
        // that of the setting model. A file value of 5000000000 with a default of 10 gives
        // 2147483647 for both and keeps 10 as the default.
        ReferenceParameterEditValue entry(defaultValue);
        entry.setEdit(value);
        entry.setOriginal(value);
        parameters.insertOrAssign(name, std::move(entry));
    }
    page.apply(context, ReferenceAreaEditRecord(reference->layers, parameters));
}

// Acts only when the region parameters differ; if they are the same, there is neither a notice nor
// a change.
QCoro::Task<> FileContentHelper::updateRegionParamterDisplayConfigurationIfNeeded(QPointer<QWidget> context) {
    RootPage* root = RootPage::of(context);
    if (!root) co_return;
    if (root->editState().areRegionParamsSameValue()) co_return;
    const auto& texts = LocaleSettings::instance().currentTranslations().message().readFromSensor().area();
    inputs::MessageDialog messages(context);
    co_await messages.showNotification(texts.changePerRegion());
    // The page may have gone while the notice was open, so the earlier pointer must not be used
    // again and the page is looked up anew.
    root = RootPage::of(context);
    if (!root) co_return;
    // The open editor page is switched first and the preference is stored after it, so that both
    // hold the same setting.
    root->editState().editorPage().setIsSetDelayForEachArea(false);
    co_await root->preferences().isSetDelayForEachArea().setValue(false);
}

}  // namespace app
