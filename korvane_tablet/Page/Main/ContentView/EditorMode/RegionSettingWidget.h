#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/EditorMode/EditorPageColumns.h"
#include "Page/Main/ContentView/EditorMode/EditorViewFrame.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

class QComboBox;
class QVBoxLayout;

namespace app {

class DataTableWidget;
class LayerDrawRecordNotifier;
class PointTableLogic;

// The left column of the area editor: the region buttons, the region shape panel (type selector,
// the shape editor of the current region's type, the vertex table) for the current layer. Every
// edit goes through the edit model, one undo step of the current slot. The panel rebuilds its
// contents after every change of the page state or the edit model, except a change of the edit
// model that only moved points of the current polygonal region (a point dragged on the canvas),
// which the vertex table takes in place; a build never runs inside the handler of a control it
// replaces. Veiled (and deaf to the pointer) in the laser-off area, while
// every preview is selected and while teaching runs.
class RegionSettingWidget : public QWidget {
public:
    struct Hooks {
        // The displayed canvas's rotation and mirror; none: an unturned view.
        std::function<EditorViewFrame()> frame;
        // Whether every preview is selected.
        std::function<bool()> isAllSelect;
        // Registers a listener for changes of the preview selection (the veil follows it).
        std::function<qor::Subscription(std::function<void()>)> listenSelection;
        // Starts the placing of the teaching area; none: the button is disabled.
        std::function<void()> startTeaching;
        // The selected sensor model's region parameter items; none: no items.
        std::function<std::vector<IntSettingItem>()> regionSettings;
        // The canvases take the current region id (a secondary tap on a region button).
        std::function<void(int region)> setCanvasRegion;
        // The vertex table's clock for telling taps from double taps; none: the steady clock.
        std::function<std::chrono::steady_clock::time_point()> tableClock;
    };

    static constexpr int panelWidth = EditorPageColumns::leftWidth;

    RegionSettingWidget(LayerDrawRecordNotifier& model, Hooks hooks, QWidget* parent = nullptr);
    ~RegionSettingWidget() override;

    // Rebuilds now (tests and the page call it after a change they made themselves).
    void rebuild();
    bool isVeiled() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRebuild();
    // After a change of the edit model: the vertex table alone when only points of the shown
    // region moved, the whole panel otherwise.
    void scheduleRefresh();
    // The current region of the page state's current slot, none outside the layer.
    qor::RegionPtr currentRegion() const;
    // True when `now` is the shown region with other points at the same places.
    bool onlyPointsMoved(const qor::RegionPtr& now) const;
    void _setEnable();
    void buildRegionButtons(QVBoxLayout* column);
    void _settingContents(QVBoxLayout* column);
    void buildTypeSelector(QVBoxLayout* column);
    void buildEditor(QVBoxLayout* column);
    void buildArcEditor(QVBoxLayout* column);
    void buildRectEditor(QVBoxLayout* column);
    void buildDependentEditor(QVBoxLayout* column);
    void buildPolygonEditor(QVBoxLayout* column);
    void buildPointsTable(QVBoxLayout* column);
    void buildParameterItems(QVBoxLayout* column);
    void buildOriginEditor(QVBoxLayout* column);
    // A secondary tap on region button i at the global position.
    void onSecondaryTapDown(int region, QPoint globalPosition);
    void _updateDataTable();

    LayerDrawRecordNotifier& _model;
    Hooks _hooks;
    QWidget* _body = nullptr;
    QWidget* _veil = nullptr;
    std::shared_ptr<PointTableLogic> _tableLogic;
    bool _rebuildPending = false;
    bool _refreshPending = false;
    // The current region as the last build (or table refresh) showed it.
    qor::RegionPtr _shownRegion;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
