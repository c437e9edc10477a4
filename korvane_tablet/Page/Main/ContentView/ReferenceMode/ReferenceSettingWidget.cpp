#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"

#include <QFrame>
#include <QVBoxLayout>

#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionWidget.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingLogicFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "SettingItem/SettingItemWidget.h"

namespace app {

ReferenceSettingWidget::ReferenceSettingWidget(ReferencePageNotifier& page, QWidget* parent,
                                               ReferenceGenerationTiming timing)
    : QScrollArea(parent), _factory(std::make_unique<ReferenceSettingLogicFactory>(page)) {
    setObjectName(ReferencePageKeys::settingColumn());
    setFixedWidth(columnWidth);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("referencePage.settings.content"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(4);
    if (const SensorModelBase* model = page.environment().model()) {
        for (const auto& item : model->referenceSettings()) {
            if (!page.record().parameters()[item->id.toStdString()]) continue;
            auto* row = new inputs::SettingItemWidget(*_factory, item, content);
            row->setObjectName(QStringLiteral("referencePage.parameter.") + item->id);
            layout->addWidget(row);
        }
    }
    auto* divider = new QFrame(content);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    layout->addWidget(divider);
    layout->addWidget(new ReferenceRegionWidget(page, content, timing));
    layout->addStretch();
    setWidget(content);
}

ReferenceSettingWidget::~ReferenceSettingWidget() = default;

}  // namespace app
