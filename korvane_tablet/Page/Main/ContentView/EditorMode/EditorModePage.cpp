/*
 * Builds the area editor's screen and ties its parts to the page state. The constructor lays out
 * the tool bar, region panel, canvas and preview list, then installs editing on the canvases and
 * subscribes the teaching strip to state changes. Once the event loop runs, followSensor fits the
 * selected region to the sensor. The model's services must be bound before the page is built, as
 * they are used without a check.
 */
#include "Page/Main/ContentView/EditorMode/EditorModePage.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorPageColumns.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorCanvasHooks.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ToolBar/PlotToolRow.h"

namespace app {

EditorModePage::EditorModePage(LayerDrawRecordNotifier& model, AreaPreviewNotifier& previews, Parts parts,
                               QWidget* parent)
    : QWidget(parent), _model(model), _parts(std::move(parts)) {
    setObjectName(AreaEditorKeys::page());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    if (_parts.toolBar) page->addWidget(_parts.toolBar);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    auto regionHooks = _parts.region;
    // Without a caller's isAllSelect both hooks come from the preview list, replacing even a given
    // listenSelection, so the answer and its change notice share one source.
    if (!regionHooks.isAllSelect) {
        AreaPreviewNotifier* list = &previews;
        regionHooks.isAllSelect = [list] { return list->isAllSelect(); };
        regionHooks.listenSelection = [list](std::function<void()> listener) {
            return list->listen(std::move(listener));
        };
    }
    _regionSetting = new RegionSettingWidget(model, regionHooks, this);
    row->addWidget(_regionSetting);
    row->addWidget(EditorPageColumns::line(this));

    // The canvas with the teaching strip over its lower edge. The plot tool row under the
    // canvas stays uncovered: the canvas part spans two rows, the second as high as that row,
    // and the strip lies at the bottom of the first.
    auto* canvasHolder = new QWidget(this);
    auto* stack = new QGridLayout(canvasHolder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    QWidget* canvas = _parts.canvas;
    if (!canvas) {
        canvas = new QLabel(canvasHolder);
        canvas->setStyleSheet(QStringLiteral("background: #FAFAFA;"));
    }
    canvas->setParent(canvasHolder);
    stack->addWidget(canvas, 0, 0, 2, 1);
    // Only a direct child counts as the tool row. Without one the second row has a minimum height
    // of 0.
    const bool toolRow = canvas->findChild<PlotToolRow*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    stack->setRowStretch(0, 1);
    stack->setRowMinimumHeight(1, toolRow ? PlotToolRow::kHeight : 0);
    // Created after the canvas got its parent, so it is stacked above the canvas where the two
    // share a grid cell.
    _teachingStrip = new QWidget(canvasHolder);
    _teachingStrip->setObjectName(AreaEditorKeys::teachingStrip());
    _teachingStrip->setAttribute(Qt::WA_StyledBackground);
    _teachingStrip->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 140);"));
    auto* stripLayout = new QHBoxLayout(_teachingStrip);
    if (_parts.teachingActionBar) stripLayout->addWidget(_parts.teachingActionBar);
    stack->addWidget(_teachingStrip, 0, 0, Qt::AlignBottom);
    row->addWidget(canvasHolder, 1);

    _previewList = new AreaPreviewWidget(ViewMode::areaEditor, model, previews, _parts.preview, this);
    row->addWidget(EditorPageColumns::line(this));
    row->addWidget(_previewList);
    page->addLayout(row, 1);

    installCanvasEditing();
    auto& state = _model.services()->pageState();
    _subscriptions.push_back(state.listen([this] { updateTeachingBar(); }));
    // Sets the first visibility by hand, since teaching may already be in progress when the page
    // is built and the listener only follows later changes.
    updateTeachingBar();
    QPointer<EditorModePage> self(this);
    // Deferred to the event loop because followSensor may change the region id and notify
    // listeners, which should meet a fully built page. The QPointer covers a page deleted before
    // then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->followSensor();
    });
}

void EditorModePage::installCanvasEditing() {
    if (!_parts.canvases) return;
    auto links = std::make_shared<AreaEditCanvasLinks>();
    links->model = &_model;
    links->canvases = _parts.canvases;
    // A provider handed in with the parts wins over the controller's own.
    links->provider = _parts.canvasProvider ? _parts.canvasProvider : _parts.canvases->provider();
    _canvasLinks = links;
    // Kept in _parts so that the listener below installs with the same factory as this first call.
    if (!_parts.canvasObjects) _parts.canvasObjects = EditorCanvasHooks::make(_model, links->provider);
    EditorViewItemGenerator::installOn(*_parts.canvases, _canvasLinks, _parts.canvasObjects);
    // Canvases added later (more sensor layers) edit too.
    _subscriptions.push_back(_parts.canvases->listen([this] {
        EditorViewItemGenerator::installOn(*_parts.canvases, _canvasLinks, _parts.canvasObjects);
    }));
}

// Shown during corner placing too, not only while scans are taught.
void EditorModePage::updateTeachingBar() {
    _teachingStrip->setVisible(_model.services()->pageState().isTeachingInProgress());
}

// Region ids start at 0, so the highest valid one is maxRegions - 1: with 16 regions, a selected
// id of 20 becomes 15. A limit of 0 or less leaves the selection alone. The canvases are told only
// when the id was changed here.
void EditorModePage::followSensor() {
    auto& state = _model.services()->pageState();
    const int maxRegions = _model.services()->information()->maxRegions();
    if (maxRegions > 0 && state.currentRegionId() > maxRegions - 1) {
        state.setCurrentRegionId(maxRegions - 1);
        if (_parts.setCanvasRegion) _parts.setCanvasRegion(maxRegions - 1);
    }
}

}  // namespace app
