/*
 * Moves one shared canvas widget between pages: a slot takes it when built and again each time it
 * is shown, so the slot shown last holds it.
 */
#include "Page/Main/ContentView/MonitorMode/CanvasSlot.h"

#include <QLayout>
#include <QVBoxLayout>

namespace app {

CanvasSlot::CanvasSlot(QWidget* canvas, QWidget* parent) : QWidget(parent), _canvas(canvas) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    adopt();
}

void CanvasSlot::adopt() {
    if (!_canvas || _canvas->parentWidget() == this) return;
    if (QWidget* holder = _canvas->parentWidget(); holder && holder->layout()) holder->layout()->removeWidget(_canvas);
    layout()->addWidget(_canvas);
    // Qt hides a widget when its parent changes, so it must be shown again.
    _canvas->show();
}

void CanvasSlot::showEvent(QShowEvent* event) {
    adopt();
    QWidget::showEvent(event);
}

}  // namespace app
