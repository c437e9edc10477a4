/*
 * Places two panes and a splitter by hand from the one left width that the controller stores.
 * Mouse events on the splitter come in through the event filter and go to the controller as steps
 * in x; its change signal then leads back to layoutPanes, which sets the geometry. Resizing the
 * row or setting a new right pane width runs the same layout directly.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ResizableRow.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

namespace app {

namespace resizable_row_detail {

// The splitter: a vertical grey line in the middle of its 15 px.
class SplitterBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(Qt::gray), 1));
        const int x = width() / 2;
        painter.drawLine(x, 0, x, height());
    }
};

}  // namespace resizable_row_detail

ResizableRow::ResizableRow(QWidget* left, QWidget* right, ResizableRowController& controller, int minimumPaneWidth,
                           QWidget* parent)
    : QWidget(parent), _left(left), _right(right), _controller(controller), _minimumPaneWidth(minimumPaneWidth) {
    setObjectName(QStringLiteral("resizableRow"));
    if (_left) _left->setParent(this);
    if (_right) _right->setParent(this);
    _splitter = new resizable_row_detail::SplitterBar(this);
    _splitter->setObjectName(QStringLiteral("resizableRow.splitter"));
    _splitter->setCursor(Qt::SizeHorCursor);
    _splitter->installEventFilter(this);
    _subscription = _controller.listen([this] { layoutPanes(); });
}

void ResizableRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutPanes();
}

// Lays out at once, but a split that was dragged or set stays while it still fits, because the
// controller uses the requested width only for its default.
void ResizableRow::setRightPaneWidth(std::function<int(int rowHeight)> width) {
    _rightPaneWidth = std::move(width);
    layoutPanes();
}

void ResizableRow::layoutPanes() {
    const double w = width();
    const int h = height();
    // The right pane ends up 17 px wider than the width handed to the controller (the splitter,
    // and one pixel each side of it); the left pane keeps at least its minimum.
    constexpr int kBesideSplitter = ResizableRowController::kSplitterWidth + 2;
    double rightPane = _minimumPaneWidth;
    if (_rightPaneWidth) {
        // Caps the request so the left pane keeps its minimum: at w = 1000 and a minimum of 200,
        // most is 768, left becomes 1000 - 784 = 216 and the left pane 200.
        const double most = w - _minimumPaneWidth - 2 * (ResizableRowController::kSplitterWidth + 1);
        rightPane = std::max<double>(_minimumPaneWidth, std::min<double>(_rightPaneWidth(h) - kBesideSplitter, most));
    }
    const double left = _controller.layoutLeftWidth(w, rightPane);
    // The 16 is the splitter plus one pixel; a row of 100 with the default split gives left =
    // -116, which is held at 0 here.
    const int leftPane = std::max(0, static_cast<int>(left) - 16);
    if (_left) _left->setGeometry(0, 0, leftPane, h);
    _splitter->setGeometry(leftPane, 0, ResizableRowController::kSplitterWidth, h);
    const int rightX = leftPane + ResizableRowController::kSplitterWidth;
    if (_right) {
        _right->setGeometry(rightX, 0, std::max(0, width() - rightX), h);
        _right->setVisible(w - left > 0);
    }
}

bool ResizableRow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _splitter) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        _dragging = true;
        // Global coordinates are needed because the splitter moves under the pointer during the
        // drag, which would shift local ones.
        _lastX = e->globalPosition().x();
        _controller.dragStart();
        return true;
    }
    case QEvent::MouseMove: {
        if (!_dragging) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        const double x = e->globalPosition().x();
        _controller.dragUpdate(x - _lastX, width());
        // Each move passes only the distance since the previous one, as the controller adds it to
        // the width already stored.
        _lastX = x;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!_dragging) return false;
        _dragging = false;
        _controller.dragEnd();
        return true;
    default:
        return false;
    }
}

}  // namespace app
