#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

QString RegionSettingItems::captionOf(const inputs::SettingItemModelBase& item) {
    return item.unit.isEmpty() ? item.label : item.label + QStringLiteral(" (") + item.unit + QStringLiteral(")");
}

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
        // Only the parameters a region of the area holds; the region-parameter page edits the
        // others (the minimum detectable size), with the values the sensor holds for them.
        if (!item || !RegionSettingLogic::isRegionItem(item->id)) continue;
        // The region items hide their own label (the region-parameter page puts it in its
        // column header): each field gets its name and unit on a line above it instead.
        if (!item->isLabelVisible) {
            auto* caption = new QLabel(captionOf(*item), this);
            caption->setObjectName(AreaEditorKeys::parameterLabel(item->id));
            caption->setWordWrap(true);
            QFont font = caption->font();
            font.setPixelSize(14);
            caption->setFont(font);
            column->addWidget(caption);
        }
        auto* row = new inputs::SettingItemWidget(*_factory, item, options, this);
        row->setObjectName(AreaEditorKeys::parameter(item->id));
        column->addWidget(row);
    }
}

}  // namespace app
