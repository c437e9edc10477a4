#pragma once

#include <functional>

#include <QPointer>
#include <QWidget>

#include "Common/Signal.h"
#include "Page/Main/ContentView/MeasurementCanvas/ResizableRowController.h"

namespace app {

// Two panes side by side with a draggable splitter between them. The left pane gets the
// stored left width minus the splitter and one pixel; the right pane the rest, at least 200 px
// (or the width it asks for) while the row is wide enough.
class ResizableRow : public QWidget {
    Q_OBJECT
public:
    ResizableRow(QWidget* left, QWidget* right, ResizableRowController& controller, int minimumPaneWidth = 200,
                 QWidget* parent = nullptr);

    // The width the right pane asks for at a row height; without it, and never below the minimum
    // pane width, the right pane gets the minimum until the splitter is dragged.
    void setRightPaneWidth(std::function<int(int rowHeight)> width);

    QWidget* leftPane() const { return _left; }
    QWidget* rightPane() const { return _right; }
    QWidget* splitter() const { return _splitter; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutPanes();

    QPointer<QWidget> _left;
    QPointer<QWidget> _right;
    QWidget* _splitter;
    ResizableRowController& _controller;
    int _minimumPaneWidth;
    std::function<int(int)> _rightPaneWidth;
    qor::Subscription _subscription;
    bool _dragging = false;
    double _lastX = 0;
};

}  // namespace app
