/*
 * Builds one row of inputs for a region and keeps its status mark, label and colour bar up to
 * date. The constructor creates a logic factory bound to the region and passes it to one input
 * widget per column. Changes of the page, of the per-area setting and of the current area all lead
 * to refresh, which reads everything anew and so needs no knowledge of what changed. Page and
 * environment are held by reference and must outlive the row.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterItemWidget.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterLogicFactory.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "SettingItem/InputStatusIndicator.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

QColor RegionParameterItemWidget::regionColor(int regionNum, int maxOutputs) {
    static const QColor colours[] = {QColor(0x40, 0xC4, 0xFF), QColor(0x18, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0x00),
                                     QColor(0xFF, 0xAB, 0x40), QColor(0xFF, 0x52, 0x52)};
    // Counts back from the last output, which lands on index 4, red. With three outputs, regions
    // 0, 1 and 2 give 2, 3 and 4: yellow, orange, red. The second + 5 is needed because % keeps
    // the sign in C++: region 0 of 8 gives -3, which becomes 2. Regions five apart share a colour.
    const int k = (((regionNum - maxOutputs + 5) % 5) + 5) % 5;
    return colours[k];
}

RegionParameterItemWidget::RegionParameterItemWidget(int regionNum, RegionParameterPageNotifier& page,
                                                     const RegionParameterModeEnvironment& env,
                                                     const std::vector<IntSettingItem>& columns, QWidget* parent)
    : QWidget(parent), _regionNum(regionNum), _page(page), _env(env),
      _factory(std::make_unique<RegionParameterLogicFactory>(regionNum, page, env)) {
    setObjectName(QStringLiteral("regionParameter.row.%1").arg(regionNum));
    // A QWidget subclass paints its style sheet background and border only with this attribute
    // set. In the selector below, Qt writes the namespace separator :: as --, and naming the class
    // keeps the frame off the child widgets.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("app--RegionParameterItemWidget { border: 1px solid #D0D0D0; border-radius: 4px;"
                                 " background: transparent; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);

    _indicator = new inputs::InputStatusIndicator(inputs::InputStatus::normal, this);
    _indicator->setObjectName(QStringLiteral("inputStatus"));
    row->addWidget(_indicator);

    auto* label = new QWidget(this);
    label->setFixedWidth(kLabelWidth);
    auto* labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(0, 0, 0, 0);
    labelRow->setSpacing(6);
    _bar = new QWidget(label);
    _bar->setFixedSize(6, 28);
    _bar->setAttribute(Qt::WA_StyledBackground, true);
    labelRow->addWidget(_bar);
    _label = new QLabel(label);
    _label->setObjectName(QStringLiteral("regionParameter.row.%1.label").arg(regionNum));
    QFont f = _label->font();
    f.setPixelSize(15);
    _label->setFont(f);
    labelRow->addWidget(_label, 1);
    row->addWidget(label);

    for (const auto& item : columns) {
        // The inputs work on the factory owned by this row, so it must exist before they are
        // built. Their own status marks are off, since the indicator at the start of the row
        // speaks for all columns.
        auto* cell = new inputs::SettingItemWidget(*_factory, item, {.grayOutLabel = true, .showInputStatus = false}, this);
        cell->setFixedWidth(kColumnWidth);
        row->addWidget(cell, 0, Qt::AlignLeft | Qt::AlignBottom);
    }
    row->addStretch(1);

    _subscriptions.push_back(page.listen([this] { refresh(); }));
    _subscriptions.push_back(RegionParameterModeEnvironment::subscribe(env.listenSetDelayForEachArea, [this] { refresh(); }));
    _subscriptions.push_back(RegionParameterModeEnvironment::subscribe(env.listenCurrentAreaId, [this] { refresh(); }));
    refresh();
}

// Defined here, where RegionParameterLogicFactory is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
RegionParameterItemWidget::~RegionParameterItemWidget() = default;

void RegionParameterItemWidget::refresh() {
    const int area = _env.areaId();
    // An error outranks an edit, so a region with both shows the error mark.
    _indicator->setStatus(_page.isErrorRegion(area, _regionNum)    ? inputs::InputStatus::error
                          : _page.isRegionDirty(area, _regionNum) ? inputs::InputStatus::edited
                                                                  : inputs::InputStatus::normal);
    const auto* service = _page.environment().service;
    const int maxRegions = service ? service->information()->_getValue<int>("max_regions", 3) : 3;
    const QString out = LocaleSettings::instance().currentTranslations().area().regionSetting().regions().output();
    QColor colour;
    // In per-area mode the row stands for all regions at once: with three regions the label ends
    // in "1 - 3" and the bar is grey. Otherwise region numbers count from 0 but are shown from 1,
    // so region 0 reads as output 1.
    if (_env.perArea()) {
        colour = QColor(0xBD, 0xBD, 0xBD);
        _label->setText(out + QStringLiteral("1 - ") + QString::number(maxRegions));
    } else {
        colour = regionColor(_regionNum, maxRegions);
        _label->setText(out + QString::number(_regionNum + 1));
    }
    _bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(colour.name()));
}

}  // namespace app
