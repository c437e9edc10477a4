/*
 * Reserves one pixel beyond the requested width and paints the closing line there.
 */
#include "Page/Main/ContentView/MonitorMode/SidePanelFrame.h"

#include <QPainter>
#include <QVBoxLayout>

namespace app {

SidePanelFrame::SidePanelFrame(int width, QWidget* parent) : QWidget(parent) {
    // A width of 200 gives a widget of 201 pixels.
    setFixedWidth(width + 1);
    _content = new QVBoxLayout(this);
    // The right margin of 1 keeps child widgets from covering the line.
    _content->setContentsMargins(0, 0, 1, 0);
    _content->setSpacing(0);
}

void SidePanelFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(0xFF9E9E9E));
}

}  // namespace app
