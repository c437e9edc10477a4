#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "Common/Signal.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"

namespace app {

// The measurement area of every content page: the displayed canvas with its tool row, and
// beside it the monitor's data table or, with sub-plots on, the other layers' canvases.
// Rebuilds from the controller.
class MultiMeasurementCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToolRowHeight = 48;
    using ToolRowBuilder = std::function<QWidget*(QWidget* parent)>;

    explicit MultiMeasurementCanvas(MultiMeasurementCanvasController& controller, ToolRowBuilder toolRow = nullptr,
                                    QWidget* parent = nullptr);

    // Builds the layout again from the controller's state.
    void rebuild();
    // The view mode the last rebuild used (the content view calls rebuild when it changes).
    ViewMode builtMode() const { return _builtMode; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* canvasWithToolRow(const MultiMeasurementCanvasController::CanvasView& view, QWidget* canvasReplacement);
    struct Snapshot {
        bool distanceOnly, subPlot, names, table;
        int count, displayed;
        ViewMode mode;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;

    MultiMeasurementCanvasController& _controller;
    ToolRowBuilder _toolRow;
    QWidget* _content = nullptr;
    Snapshot _built{};
    ViewMode _builtMode = ViewMode::monitor;
    qor::Subscription _controllerSubscription;
    qor::Subscription _indexSubscription;
};

}  // namespace app
