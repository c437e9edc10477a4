/*
 * Builds the region-parameter panel once, then replaces only its header labels and rows when the
 * table's shape changes. Notifications from the page, the sensor model and the per-area setting
 * all end in rebuild(), which compares the wanted columns and row count with those last shown and
 * returns early when both are equal. The vertical scroll position goes both ways: the scroll bar
 * writes it to the page state, and rebuild() reads it back for the new rows.
 */
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterWidget.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/AreaIdDropdown.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterItemWidget.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/SetByAreaSwitch.h"
#include "i18n/LocaleSettings.h"

namespace app {

RegionParameterWidget::RegionParameterWidget(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                                             QWidget* parent)
    : QWidget(parent), _page(page), _env(env) {
    setObjectName(QStringLiteral("regionParameter.panel"));
    // A click on the panel's bare surface takes the keyboard focus away from the field that had
    // it, while Tab does not stop here.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto* title = new QLabel(LocaleSettings::instance().currentTranslations().area().regionParameterMode().title(), this);
    title->setObjectName(QStringLiteral("regionParameter.title"));
    QFont tf = title->font();
    tf.setPixelSize(20);
    tf.setBold(true);
    title->setFont(tf);
    column->addWidget(title);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #D0D0D0;"));
    column->addWidget(divider);

    _dropdown = new AreaIdDropdown(page, env, this);
    column->addWidget(_dropdown);
    _switch = new SetByAreaSwitch(page, env, this);
    column->addWidget(_switch);

    // Horizontal scrolling of header and rows together; the rows scroll
    // vertically inside.
    auto* horizontal = new QScrollArea(this);
    horizontal->setObjectName(QStringLiteral("regionParameter.table"));
    horizontal->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    horizontal->setFocusPolicy(Qt::NoFocus);
    horizontal->setWidgetResizable(true);
    horizontal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontal->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Created without a parent because setWidget() below hands it to the scroll area, which then
    // owns it.
    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(4);
    _header = new QWidget(table);
    _header->setObjectName(QStringLiteral("regionParameter.header"));
    _headerLayout = new QHBoxLayout(_header);
    _headerLayout->setContentsMargins(9, 0, 9, 0);
    _headerLayout->setSpacing(8);
    tableColumn->addWidget(_header);
    _rowsScroll = new QScrollArea(table);
    _rowsScroll->setObjectName(QStringLiteral("regionParameter.rows"));
    _rowsScroll->setFrameShape(QFrame::NoFrame);
    _rowsScroll->setFocusPolicy(Qt::NoFocus);
    _rowsScroll->setWidgetResizable(true);
    _rowsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _rowsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tableColumn->addWidget(_rowsScroll, 1);
    horizontal->setWidget(table);
    column->addWidget(horizontal, 1);

    // Every movement of the bar is stored, including one caused by a change of content and not by
    // the user; rebuild() has to allow for that.
    connect(_rowsScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { _page.setDataScrollPosition(value); });

    // The page's signal does not say what changed, so rebuild() is called for each notification
    // and has to find out for itself whether there is work.
    _subscriptions.push_back(page.listen([this] { rebuild(); }));
    _subscriptions.push_back(page.environment().subscribeSensorModel([this] { rebuild(); }));
    _subscriptions.push_back(RegionParameterModeEnvironment::subscribe(env.listenSetDelayForEachArea, [this] { rebuild(); }));
    // _shownRows starts at -1, which matches no usual row count, so this first call builds the
    // table even if there are no columns.
    rebuild();
}

RegionParameterWidget::~RegionParameterWidget() = default;

// Walks the model's items and keeps those whose id the service's holder defines, skipping null
// items. If the model lists a, b and c and the holder defines c and a, the result is a, c. Without
// a model or a service it is empty, though rowCount() still yields rows.
std::vector<IntSettingItem> RegionParameterWidget::columns() const {
    std::vector<IntSettingItem> kept;
    const SensorModelBase* model = _page.environment().model();
    IParameterSensorService* service = _page.environment().service;
    if (!model || !service) return kept;
    const auto& definitions = service->regionParameterNotifier().definitions();
    for (const auto& item : model->regionParameters()) {
        if (item && definitions.contains(item->id.toStdString())) kept.push_back(item);
    }
    return kept;
}

// In per-area mode a single row stands for the whole area. Otherwise the count comes from the
// sensor information's max_regions, with 3 passed along as the fallback and also used when there
// is no service.
int RegionParameterWidget::rowCount() const {
    if (_env.perArea()) return 1;
    const auto* service = _page.environment().service;
    return service ? service->information()->_getValue<int>("max_regions", 3) : 3;
}

void RegionParameterWidget::rebuild() {
    const auto items = columns();
    std::vector<QString> ids;
    for (const auto& item : items) ids.push_back(item->id);
    const int rows = rowCount();
    // Leaving existing widgets alone keeps the keyboard focus and any entry in progress when a
    // notification brings no new shape. The comparison is of ids in order and the row count.
    if (ids == _shownColumns && rows == _shownRows) return;
    _shownColumns = ids;
    _shownRows = rows;

    // takeAt() only detaches an item from the layout, so the label and the item must each be
    // deleted. Spacing and stretch items have no widget, and deleting the null pointer does
    // nothing.
    while (QLayoutItem* old = _headerLayout->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    // Leaves 30 pixels plus the rows' label width before the first column label. This sum and the
    // column width below have to stay in step with the row widget's layout, or the labels no
    // longer stand above their fields.
    _headerLayout->addSpacing(14 + 8 + RegionParameterItemWidget::kLabelWidth + 8);
    for (const auto& item : items) {
        const QString text = item->unit.isEmpty() ? item->label : item->label + QStringLiteral(" (") + item->unit + ")";
        auto* label = new QLabel(_header);
        label->setObjectName(QStringLiteral("regionParameter.header.") + item->id);
        label->setFixedWidth(RegionParameterItemWidget::kColumnWidth);
        QFont f = label->font();
        f.setPixelSize(14);
        f.setBold(true);
        label->setFont(f);
        // A name longer than its column goes on over a second line rather than being cut.
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        label->setText(text);
        label->setToolTip(text);
        _headerLayout->addWidget(label, 0, Qt::AlignBottom);
    }
    _headerLayout->addStretch(1);

    auto* list = new QWidget;
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(6);
    // These pointers refer to rows of the old list, which is destroyed by setWidget() below, so
    // they are dropped before the new rows go in.
    _rows.clear();
    for (int r = 0; r < rows; ++r) {
        auto* row = new RegionParameterItemWidget(r, _page, _env, items, list);
        _rows.push_back(row);
        listColumn->addWidget(row);
    }
    listColumn->addStretch(1);
    // Read before setWidget(), because exchanging the content can move the bar, and its
    // valueChanged handler would then overwrite the stored position, for example turning 120 into
    // 0.
    const int position = _page.dataScrollPosition();
    _rowsScroll->setWidget(list);
    _rowsScroll->verticalScrollBar()->setValue(position);
}

}  // namespace app
