#pragma once

#include <QWidget>

#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/ToolBar/PlotToolEnvironment.h"

class QScrollArea;

namespace inputs {
class CustomIconButton;
}

namespace app {

// The row of view buttons directly under a measurement canvas: zoom out, zoom in, zoom
// reset, mirror, plot rotation and pausing the acquisition. The buttons are enabled in
// the view modes that show canvases; pausing also needs a connected sensor.
class PlotToolRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    explicit PlotToolRow(PlotToolEnvironment environment, QWidget* parent = nullptr);

    void rebuild();

    // A canvas with this row beneath it, in one column (the row is bound to `environment`).
    static QWidget* underCanvas(QWidget* canvas, PlotToolEnvironment environment, QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    PlotToolEnvironment _environment;
    QScrollArea* _scroll = nullptr;
    std::vector<inputs::CustomIconButton*> _buttons;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
