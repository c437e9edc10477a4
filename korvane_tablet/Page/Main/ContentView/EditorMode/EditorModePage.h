#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Main/ContentView/MeasurementCanvas/EditorViewItemGenerator.h"

namespace app {

class AreaPreviewNotifier;
class LayerDrawRecordNotifier;

// The area editor's screen: the tool bar on top; below it the region setting panel, the canvas
// part the content view hands over (with the teaching action bar over its lower edge while
// teaching or its set-up runs) and the preview list. Teaching and the canvases stay outside:
// the page reaches them only through the hooks and the widgets it is given.
class EditorModePage : public QWidget {
public:
    struct Parts {
        QWidget* toolBar = nullptr;          // may be none
        QWidget* canvas = nullptr;           // the canvas row; a placeholder when none
        QWidget* teachingActionBar = nullptr;  // may be none
        RegionSettingWidget::Hooks region;
        AreaPreviewWidget::Hooks preview;
        // The canvases take the current region id (after the page clamps it to the sensor).
        std::function<void(int region)> setCanvasRegion;
        // The canvases whose area layer the page edits (markers, point drags, region taps); none
        // leaves the canvases as they are. The paints default to the controller's.
        MultiMeasurementCanvasController* canvases = nullptr;
        std::shared_ptr<const MeasurementCanvasProvider> canvasProvider;
        // The rubber band, origin-shift marker and direction guide of each canvas (the program's
        // own when unset).
        EditorViewItemGenerator::HooksFactory canvasObjects;
    };

    EditorModePage(LayerDrawRecordNotifier& model, AreaPreviewNotifier& previews, Parts parts,
                   QWidget* parent = nullptr);

    RegionSettingWidget* regionSetting() const { return _regionSetting; }
    AreaPreviewWidget* previewList() const { return _previewList; }

private:
    void followSensor();
    void updateTeachingBar();
    void installCanvasEditing();

    LayerDrawRecordNotifier& _model;
    Parts _parts;
    RegionSettingWidget* _regionSetting = nullptr;
    AreaPreviewWidget* _previewList = nullptr;
    QWidget* _teachingStrip = nullptr;
    std::vector<qor::Subscription> _subscriptions;
    std::shared_ptr<const AreaEditCanvasLinks> _canvasLinks;
};

}  // namespace app
