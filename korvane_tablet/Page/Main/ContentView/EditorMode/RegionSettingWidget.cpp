/*
 * Fills the panel that edits the current region with output tabs, parameter rows, a shape selector
 * with its editor, a point table and an origin editor. The inputs hand values to logic objects
 * built on the shared model, and the panel redraws when the model or the page state notifies it.
 * Those notices become one deferred step: a full rebuild of the rows, or a refresh of the table
 * alone when just vertices moved. Because a rebuild discards all rows, whatever must outlast it
 * (expanded sections, current region and vertex, the table controller) lives in the page state. A
 * veil is laid over the panel while it may not be used.
 */
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "Button/CustomIconButton.h"
#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/ArcEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/DependentEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorNumberInput.h"
#include "Page/Main/ContentView/EditorMode/OriginOffsetEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/PointTableLogic.h"
#include "Page/Main/ContentView/EditorMode/RegionContextMenu.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"
#include "Page/Main/ContentView/EditorMode/PolygonEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/RectEditorLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceIcons.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexEditorCell.h"
#include "Page/Main/UnhandledError.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace RegionSettingWidgetDetail {

// Looked up on each call instead of cached, so a build takes its labels from the translations that
// are current at that moment.
const auto& texts() { return LocaleSettings::instance().currentTranslations().area().regionSetting(); }

// The canvas colour of region index among outputs: counted back from the last output, red,
// orange, yellow, cyan, light blue.
QColor regionColor(int index, int outputs) {
    static const QColor backwards[] = {QColor(0xF44336), QColor(0xFF9800), QColor(0xFFEB3B), QColor(0x00BCD4),
                                       QColor(0x03A9F4)};
    // The clamp matters because tabs are counted by maxRegions and colours by maxOutputs. With 3
    // outputs, index 0 is 2 from the last and yellow; index 4 would give -2 and is held at 0, red.
    const int fromLast = std::max(0, outputs - 1 - index);
    // Past five outputs the colours repeat: with 7 outputs, index 0 is 6 from the last, and 6 % 5
    // = 1 gives orange.
    return backwards[fromLast % 5];
}

// A free region goes by the polygon name, as the type selector offers no separate entry for it.
// The switch has no default, so a compiler that checks enum switches can point out a newly added
// type here.
QString typeName(qor::RegionType type) {
    const auto& types = texts().shape().regionType().types();
    switch (type) {
        case qor::RegionType::arc:
            return types.independent().types().arc();
        case qor::RegionType::rectangle:
            return types.independent().types().rectangle();
        case qor::RegionType::straight:
            return types.dependent().types().straight();
        case qor::RegionType::fan:
            return types.dependent().types().fan();
        case qor::RegionType::ratio:
            return types.dependent().types().ratio();
        case qor::RegionType::free:
        case qor::RegionType::polygon:
            break;
    }
    return types.independent().types().polygon();
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return line;
}

// Where a control sits under a root: from the root down, each widget's class, objectName and
// place among the siblings of the same class and name. The rows' fields share their names
// ("numericField" in every numeric row), so a name alone cannot tell one from another; the
// rows above them can.
struct PlaceStep {
    // Class name as the meta object reports it, held as bytes so that comparing it compares the
    // text and not a pointer.
    QByteArray type;
    QString name;
    // Zero-based index in the list that alike returns; -1 if the control was not in that list,
    // which controlAt rejects.
    int ordinal = 0;
};

// Looks at direct children alone and in child order, which is what makes an ordinal repeatable
// between two builds with the same rows. Child windows, such as an open dialog, are passed over so
// that they cannot shift the count.
QList<QWidget*> alike(const QObject* parent, const QByteArray& type, const QString& name) {
    QList<QWidget*> found;
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->metaObject()->className() == type && widget->objectName() == name) {
            found.append(widget);
        }
    }
    return found;
}

// Climbs from the control to the root and then reverses the steps, so that controlAt can descend
// with them. The result is empty when the control is the root itself or null, and the caller takes
// empty as no place to restore.
std::vector<PlaceStep> placeOf(const QWidget* root, QWidget* control) {
    std::vector<PlaceStep> steps;
    for (QWidget* at = control; at && at != root; at = at->parentWidget()) {
        // A widget without a parent was reached before the root, so the control does not sit under
        // it.
        if (!at->parentWidget()) return {};
        const QByteArray type = at->metaObject()->className();
        steps.push_back({type, at->objectName(), int(alike(at->parentWidget(), type, at->objectName()).indexOf(at))});
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Follows the steps of placeOf in another tree. One step without a match ends the search with
// null, so rows that changed shape between builds give no control unless one matches at each
// level. An empty path also gives null and not the root.
QWidget* controlAt(QWidget* root, const std::vector<PlaceStep>& steps) {
    QWidget* at = root;
    for (const PlaceStep& step : steps) {
        const QList<QWidget*> same = alike(at, step.type, step.name);
        if (step.ordinal < 0 || step.ordinal >= same.size()) return nullptr;
        at = same[step.ordinal];
    }
    return at == root ? nullptr : at;
}

}  // namespace RegionSettingWidgetDetail

using namespace RegionSettingWidgetDetail;

// The order matters here: the veil and the table controller must exist before the closing rebuild,
// which places the first and fills the second. That first build runs directly, so the panel has
// its rows as soon as it is constructed.
RegionSettingWidget::RegionSettingWidget(LayerDrawRecordNotifier& model, Hooks hooks, QWidget* parent)
    : QWidget(parent), _model(model), _hooks(std::move(hooks)) {
    setObjectName(AreaEditorKeys::regionSetting());
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The veil is a child of the panel but not part of its layout, so it can lie over the rows.
    // Its size therefore has to be set by hand, in resizeEvent and _setEnable.
    _veil = new QWidget(this);
    _veil->setObjectName(AreaEditorKeys::veil());
    _veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 90);"));
    _veil->setAttribute(Qt::WA_StyledBackground);
    _veil->hide();

    // One table controller for the panel's life (it keeps the first tap of a double tap across
    // builds): taps select a vertex, double taps open a cell input. The logic is the current build's.
    QPointer<RegionSettingWidget> self(this);
    // The page state shares this controller, so it may outlive the panel. The callbacks hold the
    // panel through a QPointer and read _tableLogic when they run, which gives them the logic of
    // the newest build.
    auto controller = std::make_shared<DataTableController>(
        [self](CellPosition position, std::optional<QSizeF>) {
            if (self && self->_tableLogic) self->_tableLogic->onTapped(position.row);
        },
        [self](CellPosition position, std::optional<QSizeF> size) {
            if (!self || !self->_tableLogic) return;
            // The local shared pointer keeps this logic alive until the callback returns, even if
            // _tableLogic is replaced meanwhile. The cell's own callbacks get the weak one, so a
            // call that comes after the logic is gone does nothing.
            std::shared_ptr<PointTableLogic> logic = self->_tableLogic;
            std::weak_ptr<PointTableLogic> weakLogic = logic;
            auto& page = logic->page();
            // Column 0 is X and the other accepted column is Y; a negative column names no
            // coordinate. Regions that are not polygonal open no input.
            if (position.column < 0 || !logic->isPolygonal() || !page.tableController) return;
            const auto shown = logic->shownVertices();
            // The row comes from the table and the vertices from the model, so the index is
            // checked against the present list before it is used.
            if (position.row < 0 || position.row >= static_cast<int>(shown.size())) return;
            const qor::IntPoint point = shown[static_cast<std::size_t>(position.row)];
            const bool isX = position.column == 0;
            const int range = logic->areaMaxRange();
            const int row = position.row;
            // Weak because the cell is handed to this same controller below: a strong pointer in
            // the cell's callback could let the two keep each other alive.
            std::weak_ptr<DataTableController> weakController = page.tableController;
            auto cell = std::make_shared<ReferenceVertexEditorCell>(
                isX ? point.x : point.y, -range, range, size ? size->width() : 100.0,
                [weakLogic, point, row, isX](int value) {
                    if (auto l = weakLogic.lock()) l->onValueChanged(value, point, row, isX);
                },
                [weakLogic, self, weakController, position](bool focus) {
                    auto l = weakLogic.lock();
                    if (!l) return;
                    // On losing focus the logic is told first, then the double-tapped mark is
                    // cleared, then a build is scheduled. The deferred build gives up while the
                    // logic is editing or a cell is marked, so both must be settled by the time it
                    // runs.
                    l->onFocusChanged(focus);
                    if (focus) return;
                    if (auto c = weakController.lock()) c->clearDoubleTapped();
                    if (self) self->scheduleRebuild();
                });
            page.tableController->setDoubleTappedIndex(position);
            page.tableController->assignCell(position, cell);
        },
        38.0, _hooks.tableClock);
    // Published before the first build, since buildPointsTable creates its table on the controller
    // found in the page state.
    _model.services()->pageState().tableController = controller;

    auto& page = _model.services()->pageState();
    // A page state change asks for a full build, a model change for the cheaper refresh, which
    // decides by itself whether a build is needed. The listeners capture a bare this, so the
    // entries in _subscriptions must not outlast the panel.
    _subscriptions.push_back(page.listen([this] { scheduleRebuild(); }));
    _subscriptions.push_back(_model.listen([this] { scheduleRefresh(); }));
    // Selecting every preview veils the panel at once; nothing else in it depends on the selection.
    if (_hooks.listenSelection) _subscriptions.push_back(_hooks.listenSelection([this] { _setEnable(); }));
    rebuild();
}

RegionSettingWidget::~RegionSettingWidget() = default;

// Reports effective visibility: it is also false while the panel itself is not shown, even if
// _setEnable has asked for the veil.
bool RegionSettingWidget::isVeiled() const { return _veil->isVisible(); }

void RegionSettingWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the veil, so it has to follow the panel's size here.
    _veil->setGeometry(rect());
}

// Gathers requests: the first starts a zero timer and later ones return at once, so several
// changes in one turn of the event loop cost one build. Waiting for the event loop also lets the
// handler that asked, often that of a row about to be replaced, finish first.
void RegionSettingWidget::scheduleRebuild() {
    if (_rebuildPending) return;
    _rebuildPending = true;
    QPointer<RegionSettingWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        // A direct rebuild in the meantime clears the flag, and then this timer has nothing left
        // to do.
        if (!self || !self->_rebuildPending) return;
        // An open cell input stays until it loses focus, which schedules the next build.
        const auto& controller = self->_model.services()->pageState().tableController;
        if ((self->_tableLogic && self->_tableLogic->isEditing()) || (controller && controller->doubleTappedIndex())) {
            // The flag must fall even though nothing is built. If it stayed set, scheduleRebuild
            // would return at its first line from then on and the build asked for when the cell
            // closes would be lost.
            self->_rebuildPending = false;
            return;
        }
        self->rebuild();
    });
}

// The light path for model changes, such as a vertex being dragged: it rewrites the table and
// leaves the other rows standing. It is skipped when a build is already pending, because a build
// brings the table up to date too.
void RegionSettingWidget::scheduleRefresh() {
    if (_rebuildPending || _refreshPending) return;
    _refreshPending = true;
    QPointer<RegionSettingWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->_refreshPending) return;
        self->_refreshPending = false;
        // A build asked for since supersedes the table alone.
        if (self->_rebuildPending) return;
        const qor::RegionPtr now = self->currentRegion();
        const auto& controller = self->_model.services()->pageState().tableController;
        const bool cellOpen =
            (self->_tableLogic && self->_tableLogic->isEditing()) || (controller && controller->doubleTappedIndex());
        // With a cell open the request still goes to scheduleRebuild, which drops it; the cell
        // schedules a fresh build when it loses focus, so the change is shown then.
        if (!self->onlyPointsMoved(now) || cellOpen) {
            self->scheduleRebuild();
            return;
        }
        self->_updateDataTable();
        // Moves the reference on after the table was updated, so the next notice is compared with
        // what the panel now shows and not with the state of the last full build.
        self->_shownRegion = now;
    });
}

// Reads the region from the model each time. The page keeps its region id apart from the layer's
// contents, so an id that is negative or past the layer's end gives null, and callers must cope
// with that.
qor::RegionPtr RegionSettingWidget::currentRegion() const {
    const auto& page = _model.services()->pageState();
    const qor::LayerRecord layer =
        _model.editData(static_cast<int>(page.currentAreaId()), static_cast<int>(page.currentLayerIdValue()));
    const auto index = page.currentRegionId();
    return index >= 0 && index < layer.length() ? layer[static_cast<int>(index)] : nullptr;
}

// Decides whether the table refresh is enough. A region missing now or at the last build answers
// false and leads to a build; the same region object answers true, as when the notice was about
// another region.
bool RegionSettingWidget::onlyPointsMoved(const qor::RegionPtr& now) const {
    if (!now || !_shownRegion) return false;
    if (now == _shownRegion) return true;
    const auto* shown = _shownRegion->as<qor::RegionPolygonRecord>();
    const auto* moved = now->as<qor::RegionPolygonRecord>();
    // A changed vertex count needs a build, because the table's height and the remove and reduce
    // buttons are worked out from the count while the rows are made.
    if (!shown || !moved || now->type() != _shownRegion->type() || shown->vertexCount() != moved->vertexCount()) {
        return false;
    }
    // The shown region with the new points must be the new region: nothing else changed.
    qor::MutableRegionPtr expected = _shownRegion->clone();
    const std::vector<qor::IntPoint> points = moved->vertices();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Works on the clone, so _shownRegion stays as it was shown. The counts were found equal
        // above, which keeps each index within the clone.
        expected->modifyVertex(qor::ModifyOperation::replace, static_cast<int>(i), points[i]);
    }
    // A difference left after the points were carried over lies in something other than the
    // vertices, and other rows may show it, so the answer is then false and the caller rebuilds.
    return expected->equals(*now);
}

// Builds the new rows beside the old ones, moves the keyboard focus across, and then lets the old
// ones go. The builders use _body as parent and _tableLogic for the region, so both are replaced
// before any row is made.
void RegionSettingWidget::rebuild() {
    // Both flags fall together: a full build also does the work of a pending refresh, whose timer
    // then finds its flag down and returns.
    _rebuildPending = false;
    _refreshPending = false;
    // The control that has the keyboard in the old rows (a region tab chosen by Space) keeps
    // it in the new ones: hiding the old rows first would hand it on along the chain.
    QPointer<QWidget> old = _body;
    std::vector<PlaceStep> focusedPlace;
    // Nothing is noted when the focus is outside the old rows or nowhere, so a rebuild does not
    // pull the keyboard into the panel from another place.
    if (QWidget* focused = QApplication::focusWidget(); old && old->isAncestorOf(focused)) {
        focusedPlace = placeOf(old, focused);
    }
    _body = new QWidget(this);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A new logic for each build; replacing the old one is what turns the weak pointers in old
    // cell callbacks into no-ops.
    _tableLogic = std::make_shared<PointTableLogic>(_model, _hooks.frame);
    // Recorded with the build, because onlyPointsMoved later compares the model against the region
    // these rows were made from.
    _shownRegion = currentRegion();
    const auto& state = _model.services()->pageState();
    const bool multiLayer = _model.services()->information()->supportsMultiLayer();
    // The parameter rows have one of two places. Set per area they stand in this box above the
    // tabs, as they do not belong to one region; otherwise _settingContents puts them below the
    // tabs. A device with several layers gets them in neither.
    if (state.isSetDelayForEachArea() && !multiLayer) {
        auto* box = new QWidget(_body);
        box->setObjectName(AreaEditorKeys::areaParameterBox());
        box->setAttribute(Qt::WA_StyledBackground);
        // The selector by object name confines the border to the box. Bare properties would pass
        // on to the widgets inside it and frame them as well.
        box->setStyleSheet(QStringLiteral("QWidget#%1 { background: white; border: 1px solid #E0E0E0; }")
                               .arg(AreaEditorKeys::areaParameterBox()));
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(8, 4, 8, 4);
        buildParameterItems(boxColumn);
        column->addWidget(box);
    }
    buildRegionButtons(column);
    auto* scroll = new QScrollArea(_body);
    // Lets the contents take the width of the view, instead of keeping their own size inside it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* contents = new QWidget(scroll);
    auto* contentColumn = new QVBoxLayout(contents);
    contentColumn->setContentsMargins(8, 8, 8, 8);
    contentColumn->setSpacing(6);
    // The rows are created with _body as parent, but adding them to this column moves them under
    // contents. The column is filled before setWidget, so the scroll area receives contents with
    // its layout in place.
    _settingContents(contentColumn);
    // Takes up spare height, so a short list of rows stays at the top and is not spread out.
    contentColumn->addStretch();
    scroll->setWidget(contents);
    column->addWidget(scroll, 1);

    // The cast relies on the constructor having installed a QVBoxLayout; another kind of layout
    // there would break it.
    static_cast<QVBoxLayout*>(layout())->addWidget(_body);
    // Shown now, ahead of the focus step: a control can take the keyboard at once just when it is
    // visible.
    _body->show();
    if (!focusedPlace.empty()) {
        QWidget* same = controlAt(_body, focusedPlace);
        // The matching control may have become disabled or accept no focus in the new build; then
        // the focus is not forced onto it.
        if (same && same->isEnabled() && same->focusPolicy() != Qt::NoFocus) same->setFocus(Qt::OtherFocusReason);
    }
    if (old) {
        // Hidden after the focus has moved. deleteLater postpones the deletion to the event loop,
        // so an old row whose handler is still running is not destroyed under it.
        old->hide();
        old->deleteLater();
    }
    // The new body was created later than the veil and so lies above it. This call raises the veil
    // again where it is needed.
    _setEnable();
}

// Veils the panel in the laser-off area, while all is selected, or during teaching; one of the
// three is enough. A missing isAllSelect hook counts as not selected. While visible, the veil lies
// over the rows and receives the mouse in their place.
void RegionSettingWidget::_setEnable() {
    const auto& page = _model.services()->pageState();
    const bool allSelected = _hooks.isAllSelect && _hooks.isAllSelect();
    const bool veiled = page.isLaserOffArea(_model.laserOff()) || allSelected || page.isTeachingInProgress();
    _veil->setGeometry(rect());
    _veil->setVisible(veiled);
    if (veiled) _veil->raise();
}

void RegionSettingWidget::buildRegionButtons(QVBoxLayout* column) {
    auto* strip = new QWidget(_body);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 4, 4, 0);
    row->setSpacing(2);
    const auto info = _model.services()->information();
    auto& page = _model.services()->pageState();
    // At least one tab is made and at least one output assumed, even if the device information
    // reports 0.
    const int regions = std::max(1, info->maxRegions());
    const int outputs = std::max(1, info->maxOutputs());
    const bool laserOff = page.isLaserOffArea(_model.laserOff());
    for (int i = 0; i < regions; ++i) {
        auto* button = new QPushButton(_body);
        button->setObjectName(AreaEditorKeys::regionButton(i));
        button->setText(texts().regions().output() + QString::number(i + 1));
        // In the laser-off area no tab is marked as current, whatever region id the page holds.
        const bool current = page.currentRegionId() == i && !laserOff;
        // The tab with the keyboard is framed.
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-top-left-radius: 6px; border-top-right-radius: 6px; "
                           "border-left: 6px solid %1; padding: 8px 4px; background: %2; }"
                           "QPushButton:focus { border: 2px solid #1565C0; border-left: 6px solid %1; padding: 6px 2px; }")
                .arg(regionColor(i, outputs).name(), current ? QStringLiteral("white") : QStringLiteral("#EEEEEE")));
        // The area is tested again at the click, since it may have changed after the button was
        // made. The page's region is set before the canvas and the repaint, so both follow the new
        // choice.
        connect(button, &QPushButton::clicked, this, [this, i] {
            auto& state = _model.services()->pageState();
            if (state.isLaserOffArea(_model.laserOff())) return;
            state.setCurrentRegionId(i);
            if (_hooks.setCanvasRegion) _hooks.setCanvasRegion(i);
            _model.services()->repaintArea(false);
        });
        // This policy makes a right click emit customContextMenuRequested. The signal's position
        // is relative to the button, hence the mapping to global coordinates for the menu.
        button->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(button, &QWidget::customContextMenuRequested, this, [this, button, i](const QPoint& position) {
            onSecondaryTapDown(i, button->mapToGlobal(position));
        });
        row->addWidget(button, 1);
    }
    column->addWidget(strip);
}

// Selects the region under the pointer before the menu opens. The menu is given the model but no
// region, so the choice has to be in the page state by then. The canvas is told just when the
// region changes and the model is not empty.
void RegionSettingWidget::onSecondaryTapDown(int region, QPoint globalPosition) {
    auto& state = _model.services()->pageState();
    if (state.currentRegionId() != region) {
        state.setCurrentRegionId(region);
        if (!_model.isEmpty() && _hooks.setCanvasRegion) _hooks.setCanvasRegion(region);
    }
    // The menu hangs on the panel: the buttons are rebuilt behind it.
    RegionContextMenu::showContextMenu(this, globalPosition, _model);
}

// Serves both places for the parameter rows; the column passed in decides which. Without the
// regionSettings hook the item list is empty. The callback handed over asks for a rebuild, through
// a guarded pointer in case the panel has gone.
void RegionSettingWidget::buildParameterItems(QVBoxLayout* column) {
    std::vector<IntSettingItem> items;
    if (_hooks.regionSettings) items = _hooks.regionSettings();
    QPointer<RegionSettingWidget> self(this);
    column->addWidget(new RegionSettingItems(_model, std::move(items),
                                             [self] {
                                                 if (self) self->scheduleRebuild();
                                             },
                                             _body));
}

void RegionSettingWidget::_settingContents(QVBoxLayout* column) {
    auto& page = _model.services()->pageState();
    const auto info = _model.services()->information();
    // The counterpart of the box in rebuild: the two conditions exclude each other, so the
    // parameters are not built twice.
    if (!page.isSetDelayForEachArea() && !info->supportsMultiLayer()) {
        buildParameterItems(column);
        column->addWidget(divider(_body));
    }
    auto* header = new QPushButton((page.shapePanelExpanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) +
                                       texts().shape().title(),
                                   _body);
    header->setObjectName(AreaEditorKeys::shapePanel());
    header->setFlat(true);
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: bold; padding: 6px 0; }"));
    connect(header, &QPushButton::clicked, this, [this] {
        auto& state = _model.services()->pageState();
        // The flag is kept in the page state because this header and its section are thrown away
        // by the next build. Flipping it is a plain assignment, so the build is requested
        // explicitly afterwards.
        state.shapePanelExpanded = !state.shapePanelExpanded;
        scheduleRebuild();
    });
    column->addWidget(header);
    if (page.shapePanelExpanded) {
        buildTypeSelector(column);
        buildEditor(column);
        buildPointsTable(column);
    }
    const qor::RegionPtr region = _tableLogic->currentRegion();
    // Without a region the panel behaves as for a polygon; buildTypeSelector and buildEditor use
    // the same default, which keeps the rows consistent.
    const qor::RegionType type = region ? region->type() : qor::RegionType::polygon;
    // Straight, fan and ratio regions get no origin editor, and neither does a free one. The type
    // is one of three conditions: the device must also support detached use and the area must not
    // be laser-off.
    const bool ownOrigin =
        type == qor::RegionType::polygon || type == qor::RegionType::arc || type == qor::RegionType::rectangle;
    if (info->supportsDetached() && ownOrigin && !page.isLaserOffArea(_model.laserOff())) {
        column->addWidget(divider(_body));
        buildOriginEditor(column);
    }
}

void RegionSettingWidget::buildOriginEditor(QVBoxLayout* column) {
    auto& page = _model.services()->pageState();
    const auto& labels = texts().originEditor();
    auto* header = new QPushButton(
        (page.originPanelExpanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + labels.title(), _body);
    header->setObjectName(AreaEditorKeys::originHeader());
    header->setFlat(true);
    header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: bold; padding: 6px 0; }"));
    connect(header, &QPushButton::clicked, this, [this] {
        auto& state = _model.services()->pageState();
        state.originPanelExpanded = !state.originPanelExpanded;
        scheduleRebuild();
    });
    column->addWidget(header);
    // The header stays when the section is folded, or there would be nothing left to unfold it
    // with.
    if (!page.originPanelExpanded) return;
    auto* box = new QWidget(_body);
    box->setObjectName(AreaEditorKeys::originEditor());
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    // One logic serves both axes and the zero button. Their callbacks share its ownership, so it
    // lives as long as one of these controls does.
    auto logic = std::make_shared<OriginOffsetEditorLogic>(_model, _hooks.frame);
    const qor::IntPoint shown = logic->refreshShiftedOrigin();
    for (const bool isX : {true, false}) {
        const auto [low, high] = logic->limits(isX);
        EditorNumberInput::Spec spec{isX ? AreaEditorKeys::originX() : AreaEditorKeys::originY(),
                                     isX ? QStringLiteral("X") : QStringLiteral("Y"),
                                     QStringLiteral("mm"),
                                     double(isX ? shown.x : shown.y),
                                     double(low),
                                     double(high),
                                     1,
                                     0};
        // The value arrives as a double and the cast drops any fraction towards zero: 12.7 becomes
        // 12 and -12.7 becomes -12.
        boxColumn->addWidget(new EditorNumberInput(
            spec,
            [logic, isX](double v) {
                if (isX) {
                    logic->changeXOrigin(static_cast<int>(v));
                } else {
                    logic->changeYOrigin(static_cast<int>(v));
                }
            },
            box));
    }
    auto* zero = new QPushButton(labels.setToZero(), box);
    zero->setObjectName(AreaEditorKeys::originZero());
    // Sets both axes in one call, instead of changing X and Y one after the other.
    connect(zero, &QPushButton::clicked, this, [logic] { logic->_update(0, 0); });
    boxColumn->addWidget(zero);
    column->addWidget(box);
}

void RegionSettingWidget::buildTypeSelector(QVBoxLayout* column) {
    const auto& page = _model.services()->pageState();
    const qor::RegionPtr region = _tableLogic->currentRegion();
    qor::RegionType shown = region ? region->type() : qor::RegionType::polygon;
    // Free is not among the offered types; without this mapping no entry would match the region.
    if (shown == qor::RegionType::free) shown = qor::RegionType::polygon;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(texts().shape().regionType().title() + QStringLiteral(" : "), _body));
    auto* combo = new QComboBox(_body);
    combo->setObjectName(AreaEditorKeys::regionType());
    const auto& groups = texts().shape().regionType().types();
    const qor::RegionType offered[] = {qor::RegionType::polygon,  qor::RegionType::arc, qor::RegionType::rectangle,
                                       qor::RegionType::straight, qor::RegionType::fan, qor::RegionType::ratio};
    // The order of the list carries meaning: the first three types are independent and the last
    // three dependent. Region 0 is offered just the first three, so a new type has to go into the
    // right half and the counts must follow.
    const int count = page.currentRegionId() == 0 ? 3 : 6;
    for (int i = 0; i < count; ++i) {
        const QString group = qor::isDependentType(offered[i]) ? groups.dependent().title() : groups.independent().title();
        // The type travels as item data, so the handler reads it from the entry and does not
        // depend on the order of the list.
        combo->addItem(typeName(offered[i]) + QStringLiteral(" (") + group + QStringLiteral(")"),
                       static_cast<int>(offered[i]));
        if (offered[i] == shown) combo->setCurrentIndex(i);
    }
    // activated fires on a choice by the user and not on setCurrentIndex, so preselecting the
    // entry above edits nothing. Area, layer and region are read when the choice is made, not when
    // the row was built.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo, shown](int index) {
        const auto type = static_cast<qor::RegionType>(combo->itemData(index).toInt());
        // Choosing the entry already shown is no edit. For a free region that entry is polygon, so
        // picking polygon leaves it free.
        if (type == shown) return;
        const auto& state = _model.services()->pageState();
        const int area = static_cast<int>(state.currentAreaId());
        const int layer = static_cast<int>(state.currentLayerIdValue());
        AreaEditLogic::changeRegionType(_model, area, layer, static_cast<int>(state.currentRegionId()), type);
    });
    row->addWidget(combo, 1);
    column->addLayout(row);
}

// Picks the editor by region type. The laser-off area has none, and the early return also skips
// the vertex correction at the end.
void RegionSettingWidget::buildEditor(QVBoxLayout* column) {
    const auto& page = _model.services()->pageState();
    if (page.isLaserOffArea(_model.laserOff())) return;
    const qor::RegionPtr region = _tableLogic->currentRegion();
    const qor::RegionType type = region ? region->type() : qor::RegionType::polygon;
    switch (type) {
        case qor::RegionType::arc:
            buildArcEditor(column);
            break;
        case qor::RegionType::rectangle:
            buildRectEditor(column);
            break;
        case qor::RegionType::fan:
        case qor::RegionType::ratio:
        case qor::RegionType::straight:
            buildDependentEditor(column);
            break;
        case qor::RegionType::free:
        case qor::RegionType::polygon:
            buildPolygonEditor(column);
            break;
    }
    // A current vertex past the region's vertices goes back to the first one.
    const auto rows = static_cast<std::int64_t>(_tableLogic->shownVertices().size());
    // With 5 rows the valid vertices are 0 to 4, so a current vertex of 6, left over from a longer
    // region, is corrected.
    if (page.currentVertex() >= rows) {
        QPointer<RegionSettingWidget> self(this);
        const bool teaching = page.isInTeachingSetting();
        // Deferred, because buildPointsTable still reads the current vertex in this same build. If
        // teaching was active when the rows were built, the page's vertex is left alone and just
        // the table's mark goes to the first row.
        QTimer::singleShot(0, this, [self, teaching] {
            if (!self) return;
            auto& state = self->_model.services()->pageState();
            if (!teaching && state.currentVertex() != 0) state.setCurrentVertex(0);
            if (state.tableController) state.tableController->setTappedIndex(CellPosition{0, 0});
        });
    }
}

// Makes three inputs that limit each other: the start's maximum depends on the sweep and the
// sweep's maximum on the start. Without an arc they show a radius of 0 and the angles 0 to 90.
void RegionSettingWidget::buildArcEditor(QVBoxLayout* column) {
    const qor::RegionPtr region = _tableLogic->currentRegion();
    const auto* arc = region ? region->as<qor::RegionArcRecord>() : nullptr;
    const double start = arc ? arc->startAngle() : 0.0;
    const double end = arc ? arc->endAngle() : 90.0;
    const double sweep = ArcEditorLogic::sweepOf(start, end);
    // Equal start and end angles stand for the full circle. The start input is then disabled and
    // shows its lowest value.
    const bool full = start == end;
    const auto& labels = texts().regionEditor().arc();
    auto logic = std::make_shared<ArcEditorLogic>(_model, _hooks.frame);
    const auto info = _model.services()->information();

    // The radius is shown in whole millimetres, cut and not rounded: 1500.7 appears as 1500.
    EditorNumberInput::Spec radius{AreaEditorKeys::arcRadius(), labels.radius(), QStringLiteral("mm"),
                                   std::trunc(arc ? arc->radius() : 0.0), 0, double(_model.areaMaxRange()),
                                   double(std::max(1, info->rangeResolution())), 0};
    column->addWidget(new EditorNumberInput(radius, [logic](double v) { logic->changeDeterminedRadius(int(v)); }, _body));

    // The arc must end at 270 degrees or before, so a sweep of 90 allows a start up to 180. A
    // sweep of 360 would give -90, below the input's minimum, and is replaced by -89.9.
    const double startMax = 270.0 - sweep < -89.999999 ? -89.9 : 270.0 - sweep;
    // Angles are shown to a tenth of a degree: 12.34 * 10 rounds to 123 and appears as 12.3.
    EditorNumberInput::Spec startSpec{AreaEditorKeys::arcStart(), labels.startAngle(), QStringLiteral("°"),
                                      full ? -89.9 : std::round(start * 10) / 10, -89.9, startMax, 0.1, 1};
    startSpec.enabled = !full;
    column->addWidget(
        new EditorNumberInput(startSpec, [logic](double v) { logic->changeDeterminedStartAngle(v); }, _body));

    // The same limit of 270 seen from the start angle: a start of 0 allows a sweep up to 270, a
    // start of -60 up to 330.
    EditorNumberInput::Spec sweepSpec{AreaEditorKeys::arcSweep(), labels.sweepAngle(), QStringLiteral("°"),
                                      std::round(sweep * 10) / 10, 0.1, 270.0 - start, 0.1, 1};
    column->addWidget(
        new EditorNumberInput(sweepSpec, [logic](double v) { logic->changeDeterminedEndAngle(v); }, _body));
}

void RegionSettingWidget::buildRectEditor(QVBoxLayout* column) {
    const qor::RegionPtr region = _tableLogic->currentRegion();
    const auto* rect = region ? region->as<qor::RegionRectRecord>() : nullptr;
    const qor::IntPoint v1 = rect ? rect->vertex1() : qor::IntPoint{};
    const qor::IntPoint v2 = rect ? rect->vertex2() : qor::IntPoint{};
    const int shiftX = region ? region->shiftX() : 0;
    const int shiftY = region ? region->shiftY() : 0;
    auto logic = std::make_shared<RectEditorLogic>(_model, _hooks.frame);
    const double range = _model.areaMaxRange();
    // Called just inside this function, so capturing by reference is fine here. The input
    // callbacks within outlive it and therefore copy logic, lower and isWidth.
    auto addRow = [&](const QString& label, int from, int to, bool isWidth) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(label + QStringLiteral(" : "), _body));
        // The lower bound comes first, and lower tells the logic which of the two edges the typed
        // value belongs to.
        for (const bool lower : {true, false}) {
            EditorNumberInput::Spec spec{isWidth ? AreaEditorKeys::rectWidth(lower) : AreaEditorKeys::rectHeight(lower),
                                         QString(), QString(), double(lower ? from : to), -range, range, 1, 0};
            spec.width = 70;
            row->addWidget(new EditorNumberInput(
                spec,
                [logic, lower, isWidth](double v) {
                    if (isWidth) {
                        logic->_changeWidth(int(v), lower);
                    } else {
                        logic->_changeHeight(int(v), lower);
                    }
                },
                _body));
            if (lower) row->addWidget(new QLabel(QStringLiteral(" - "), _body));
        }
        row->addWidget(new QLabel(QStringLiteral("mm"), _body));
        row->addStretch();
        column->addLayout(row);
    };
    const auto& labels = texts().regionEditor().rect();
    // The two vertices may be any opposite corners, so min and max sort them. The shift crosses
    // the axes: x gains shiftY and y loses shiftX. With corners (200, 0) and (-100, 300), shiftX
    // 10 and shiftY 20, the rows show -80 to 220 and -10 to 290.
    addRow(labels.width().label(), std::min(v1.x, v2.x) + shiftY, std::max(v1.x, v2.x) + shiftY, true);
    addRow(labels.height().label(), std::min(v1.y, v2.y) - shiftX, std::max(v1.y, v2.y) - shiftX, false);
}

// The three dependent types share this single offset input, which shows 0 when there is no such
// region. It is disabled for region 0, which the type selector does not offer a dependent type
// either.
void RegionSettingWidget::buildDependentEditor(QVBoxLayout* column) {
    const auto& page = _model.services()->pageState();
    const qor::RegionPtr region = _tableLogic->currentRegion();
    const auto* dependent = region ? region->as<qor::RegionDependentRecord>() : nullptr;
    auto logic = std::make_shared<DependentEditorLogic>(_model, _hooks.frame);
    const auto info = _model.services()->information();
    EditorNumberInput::Spec spec{AreaEditorKeys::dependentOffset(), texts().regionEditor().dependent().label(),
                                 QStringLiteral("mm"), double(dependent ? dependent->offset() : 0), 0,
                                 double(_model.areaMaxRange()), double(std::max(1, info->rangeResolution())), 0};
    spec.enabled = page.currentRegionId() != 0;
    column->addWidget(new EditorNumberInput(spec, [logic](double v) { logic->changeOffset(int(v)); }, _body));
}

void RegionSettingWidget::buildPolygonEditor(QVBoxLayout* column) {
    auto& page = _model.services()->pageState();
    const auto& labels = texts().regionEditor();
    auto* modes = new QHBoxLayout;
    const struct {
        PolygonEditMode mode;
        char16_t icon;
        QString tooltip;
        QString key;
    } modeList[] = {
        {PolygonEditMode::point, ReferenceIcons::hand, labels.polygon().pan(), AreaEditorKeys::pointMode()},
        {PolygonEditMode::remove, ReferenceIcons::remove, labels.polygon().delete_(), AreaEditorKeys::removeMode()},
    };
    for (const auto& entry : modeList) {
        inputs::CustomIconButtonOptions options;
        options.key = entry.key;
        const bool selected = page.polygonEditMode() == entry.mode;
        options.icon = ReferenceIcons::glyph(entry.icon, selected ? QColor(0x009688) : QColor(0xFF424242u));
        options.tooltip = entry.tooltip;
        options.width = 40;
        options.height = 40;
        options.isSelected = selected;
        // Copied out of the loop's entry, because the callback runs long after the local list is
        // gone.
        const PolygonEditMode mode = entry.mode;
        options.onPressed = [this, mode] {
            _model.services()->pageState().setPolygonEditMode(mode);
            _model.services()->repaintArea(true);
        };
        modes->addWidget(new inputs::CustomIconButton(options, _body));
    }
    modes->addStretch();
    column->addLayout(modes);

    auto* teaching = new QPushButton(LocaleSettings::instance().currentTranslations().common().actionBar().teaching(), _body);
    teaching->setObjectName(AreaEditorKeys::teaching());
    const auto info = _model.services()->information();
    const int layerMode = info->layerMode();
    // Teaching needs its hook, a connection and a matching layer. Layer ids count from 0 and the
    // layer mode from 1: mode 2 fits layer id 1, while mode 0 fits whichever layer is current.
    teaching->setEnabled(_hooks.startTeaching && _model.services()->isConnected() &&
                         (layerMode == 0 || layerMode == page.currentLayerId() + 1));
    connect(teaching, &QPushButton::clicked, this, [this] {
        if (_hooks.startTeaching) _hooks.startTeaching();
    });
    column->addWidget(teaching);

    const qor::RegionPtr region = _tableLogic->currentRegion();
    const auto* polygon = region ? region->as<qor::RegionPolygonRecord>() : nullptr;
    auto* reduce = new QPushButton(labels.free().reducePoints(), _body);
    reduce->setObjectName(AreaEditorKeys::reducePoints());
    // A polygon with exactly the maximum number of vertices needs no reduction, so the button is
    // enabled from one more upwards.
    reduce->setEnabled(polygon && polygon->vertexCount() > qor::RegionPolygonRecord::maxPolygonVertices);
    connect(reduce, &QPushButton::clicked, this, [this] {
        QPointer<RegionSettingWidget> self(this);
        // The coroutine lambda captures nothing and takes the panel as a parameter. Parameters are
        // copied into the coroutine's frame, whereas captures would stay in the temporary lambda
        // and be gone once the coroutine resumes after the dialog.
        UnhandledError::over(self).start([](QPointer<RegionSettingWidget> widget) -> QCoro::Task<> {
            inputs::MessageDialog dialog(widget);
            const QStringList lines = LocaleSettings::instance().currentTranslations().message().areaEdit().reducePoints();
            const bool agreed = co_await dialog.showConfirm(lines);
            // The panel may have been destroyed while the dialog was open, so it is checked again
            // before its members are used.
            if (!widget || !agreed) co_return;
            PolygonEditorLogic(widget->_model, widget->_hooks.frame).reducePoints();
        }(self));
    });
    column->addWidget(reduce);
}

// Makes the add and remove buttons and a table that draws from the page's shared controller. For a
// polygonal region the last shown row is the one labelled +, which the button rules and the row
// labels both take into account.
void RegionSettingWidget::buildPointsTable(QVBoxLayout* column) {
    auto& page = _model.services()->pageState();
    const auto& labels = texts().points();
    const bool polygonal = _tableLogic->isPolygonal();
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(labels.title() + QStringLiteral(" :"), _body));
    header->addStretch();
    const auto rows = _tableLogic->shownVertices();

    inputs::CustomIconButtonOptions addOptions;
    addOptions.key = AreaEditorKeys::addPoint();
    addOptions.icon = ReferenceIcons::glyph(ReferenceIcons::add);
    addOptions.tooltip = labels.add();
    addOptions.width = 38;
    addOptions.height = 38;
    addOptions.isVisible = polygonal;
    QPointer<RegionSettingWidget> self(this);
    addOptions.onPressed = [self] {
        if (!self) return;
        // A logic of its own and not _tableLogic, which a build may replace while addPoint waits
        // for the warning to be closed.
        auto logic = std::make_shared<PointTableLogic>(self->_model, self->_hooks.frame);
        std::function<QCoro::Task<>()> warn = [self]() -> QCoro::Task<> {
            if (!self) co_return;
            inputs::MessageDialog dialog(self);
            const QStringList lines =
                LocaleSettings::instance().currentTranslations().message().areaEdit().addOver30Points();
            co_await dialog.showWarning(lines);
        };
        // The logic and the warning are passed as parameters, so the coroutine's frame owns them
        // for as long as it is suspended.
        UnhandledError::over(self).start([](std::shared_ptr<PointTableLogic> held, std::function<QCoro::Task<>()> w) -> QCoro::Task<> {
                co_await held->addPoint(std::move(w));
            }(logic, warn));
    };
    // The copy takes over size and visibility, but also the handler that adds a point; that one is
    // cleared below and must not be left in place.
    inputs::CustomIconButtonOptions removeOptions = addOptions;
    removeOptions.key = AreaEditorKeys::removePoint();
    removeOptions.icon = ReferenceIcons::glyph(ReferenceIcons::doNotDisturb);
    removeOptions.tooltip = labels.remove();
    removeOptions.onPressed = nullptr;
    // The last shown row gets no remove handler. With rows 1, 2, 3 and +, vertex 2 gives 3 < 4 and
    // can be removed, while vertex 3, the + row, gives 4 < 4 and cannot.
    if (page.currentVertex() + 1 < static_cast<std::int64_t>(rows.size())) {
        removeOptions.onPressed = [self] {
            if (self) PointTableLogic(self->_model, self->_hooks.frame).removePoint();
        };
    }
    header->addWidget(new inputs::CustomIconButton(addOptions, _body));
    header->addWidget(new inputs::CustomIconButton(removeOptions, _body));
    column->addLayout(header);

    // Fills the controller first, so the table widget created next starts with the rows of this
    // region.
    _updateDataTable();
    HeaderInfo headerInfo;
    headerInfo.titles = {QStringLiteral("Pt"), QStringLiteral("X[mm]"), QStringLiteral("Y[mm]")};
    // The widget gets the controller by reference, so the page state has to keep the controller
    // alive while the table exists.
    auto* table = new DataTableWidget(*page.tableController, headerInfo, _body);
    table->setObjectName(AreaEditorKeys::pointsTable());
    // One header row plus 1 to 10 rows of points: no points give 2 rows of height, 4 give 5, and
    // 25 give 11. The height is fixed here, which is why a changed count needs a full build.
    const int shownRows = std::min<int>(10, std::max<int>(1, static_cast<int>(rows.size()))) + 1;
    table->setFixedHeight(static_cast<int>(page.tableController->cellHeight() * shownRows) + 4);
    column->addWidget(table);
}

// Writes the current vertices into the shared controller, for a full build and for the table-only
// refresh alike. The refresh relies on it reading the region afresh through _tableLogic.
void RegionSettingWidget::_updateDataTable() {
    auto& page = _model.services()->pageState();
    // An open cell input keeps its row until it closes.
    if (!page.tableController || page.tableController->doubleTappedIndex()) return;
    const auto shown = _tableLogic->shownVertices();
    if (shown.empty()) return;
    const bool polygonal = _tableLogic->isPolygonal();
    std::vector<RowElement> rows;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Four shown rows of a polygonal region are labelled 1, 2, 3 and +; for another type they
        // are 1 to 4.
        const QString label = polygonal && i + 1 == shown.size() ? QStringLiteral("+") : QString::number(i + 1);
        rows.emplace_back(std::vector<CellElement>{DataTableCell::text(QString::number(shown[i].x)),
                                                   DataTableCell::text(QString::number(shown[i].y))},
                          label);
    }
    page.tableController->updateTable(std::move(rows));
    // Marks the page's current vertex again after the rows were replaced. A vertex past the end is
    // not marked here; the deferred step in buildEditor moves the mark to the first row.
    if (page.currentVertex() < static_cast<std::int64_t>(shown.size())) {
        page.tableController->setTappedIndex(CellPosition{static_cast<int>(page.currentVertex()), 0});
    }
}

}  // namespace app
