#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

RegionSettingItems::RegionSettingItems(LayerDrawRecordNotifier& model, std::vector<IntSettingItem> items,
                                       std::function<void()> onToggled, QWidget* parent)
    : QWidget(parent), _factory(std::make_unique<RegionSettingLogicFactory>(model)) {
    setObjectName(AreaEditorKeys::parameters());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    EditorModePageNotifier& page = model.services()->pageState();
    const QString title =
        LocaleSettings::instance().currentTranslations().area().regionSetting().regions().parameter().title();
    auto* header = new QPushButton(
        (page.parameterPanelExpanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + title, this);
    header->setObjectName(AreaEditorKeys::parametersHeader());
    header->setFlat(true);
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: bold; padding: 6px 0; }"));
    EditorModePageNotifier* state = &page;
    connect(header, &QPushButton::clicked, this, [state, onToggled] {
        state->parameterPanelExpanded = !state->parameterPanelExpanded;
        if (onToggled) onToggled();
    });
    column->addWidget(header);
    if (!page.parameterPanelExpanded) return;
    inputs::SettingItemWidget::Options options;
    options.showInputStatus = false;
    options.grayOutLabel = true;
    for (const IntSettingItem& item : items) {
        auto* row = new inputs::SettingItemWidget(*_factory, item, options, this);
        row->setObjectName(AreaEditorKeys::parameter(item->id));
        column->addWidget(row);
    }
}

}  // namespace app
