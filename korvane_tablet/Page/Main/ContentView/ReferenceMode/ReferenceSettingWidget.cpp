/*
 * Stacks the parameter panel, a divider and the region panel in one content widget and puts that
 * into the scroll area. The parameters are chosen during construction only, so a later change in
 * what the page holds needs a new column.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"

#include <QFrame>
#include <QVBoxLayout>

#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionWidget.h"
#include "Page/Model/SensorModelBase.h"

namespace app {

ReferenceSettingWidget::ReferenceSettingWidget(ReferencePageNotifier& page, QWidget* parent,
                                               ReferenceGenerationTiming timing)
    : QScrollArea(parent) {
    setObjectName(ReferencePageKeys::settingColumn());
    setFixedWidth(columnWidth);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Has no parent at first; setWidget() at the end takes ownership.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("referencePage.settings.content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(4);
    // Only the parameters the sensor reported (the page state keeps those alone).
    std::vector<IntSettingItem> items;
    // Without a sensor model the list stays empty, and the parameter panel is still added.
    if (const SensorModelBase* model = page.environment().model()) {
        for (const auto& item : model->referenceSettings()) {
            if (page.record().parameters()[item->id.toStdString()]) items.push_back(item);
        }
    }
    layout->addWidget(new RegionSettingItems(page, std::move(items), content));
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    layout->addWidget(divider);
    layout->addWidget(new ReferenceRegionWidget(page, content, timing));
    layout->addStretch();
    // Comes last, since a scroll area expects the layout of its widget to be in place by then.
    setWidget(content);
}

}  // namespace app
