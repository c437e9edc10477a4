/*
 * Draws the log player's icons from paths instead of image files. Each icon function passes a
 * callback that adds rectangles and polygons to a path, and draw() scales, fills and wraps the
 * result in a QIcon. The icons are rendered anew on each call, with nothing cached here.
 */
#include "Page/Main/ContentView/MonitorMode/LogPlayerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace app {

namespace log_player_icons_detail {

// Shapes are given on a 24 x 24 grid and drawn at 96 pixels.
QIcon draw(const std::function<void(QPainterPath&)>& shape) {
    // 96 / 24 makes 4 pixels per grid unit, so half units such as 9.5 still land on whole pixels
    // (38).
    constexpr int kExtent = 96;
    QPixmap pixmap(kExtent, kExtent);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kExtent / 24.0, kExtent / 24.0);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    shape(path);
    painter.fillPath(path, Qt::black);
    return QIcon(pixmap);
}

// Repeats the first point at the end so that the outline is closed. The list must not be empty,
// since its first element is read.
void polygon(QPainterPath& path, std::initializer_list<QPointF> points) {
    QPolygonF p(points);
    p << *points.begin();
    path.addPolygon(p);
}

}  // namespace log_player_icons_detail

using log_player_icons_detail::draw;
using log_player_icons_detail::polygon;

QIcon LogPlayerIcons::skipPrevious() {
    return draw([](QPainterPath& p) {
        // A bar from x 6 to 8 and a triangle whose tip at 9.5 points left to it, leaving a gap of
        // 1.5.
        p.addRect(6, 6, 2, 12);
        polygon(p, {{9.5, 12}, {18, 6}, {18, 18}});
    });
}

QIcon LogPlayerIcons::skipNext() {
    return draw([](QPainterPath& p) {
        // The mirror image of skipPrevious() about x = 12: the tip at 9.5 becomes 14.5 and the bar
        // 16 to 18. Change both together.
        p.addRect(16, 6, 2, 12);
        polygon(p, {{6, 6}, {14.5, 12}, {6, 18}});
    });
}

QIcon LogPlayerIcons::play() {
    return draw([](QPainterPath& p) { polygon(p, {{8, 5}, {19, 12}, {8, 19}}); });
}

QIcon LogPlayerIcons::pause() {
    return draw([](QPainterPath& p) {
        // Bars from 6 to 10 and 14 to 18, symmetric about the grid's centre at 12.
        p.addRect(6, 5, 4, 14);
        p.addRect(14, 5, 4, 14);
    });
}

QIcon LogPlayerIcons::moveUp() {
    return draw([](QPainterPath& p) {
        // The tip is at the top, the head is 16 wide at y 12, and the shaft runs from x 9 to 15
        // down to y 20.
        polygon(p, {{12, 4}, {20, 12}, {15, 12}, {15, 20}, {9, 20}, {9, 12}, {4, 12}});
    });
}

QIcon LogPlayerIcons::moveDown() {
    // moveUp() with each y replaced by 24 - y.
    return draw([](QPainterPath& p) {
        polygon(p, {{12, 20}, {20, 12}, {15, 12}, {15, 4}, {9, 4}, {9, 12}, {4, 12}});
    });
}

QIcon LogPlayerIcons::openFile() {
    return draw([](QPainterPath& p) {
        // A folder with its lid open.
        polygon(p, {{2, 5}, {9, 5}, {11, 7}, {20, 7}, {20, 10}, {6, 10}, {3.5, 18}, {2, 18}});
        // The front flap starts one unit below the back part's inner edge, so a clear line
        // separates the two.
        polygon(p, {{7, 11}, {23, 11}, {20, 19}, {4, 19}});
    });
}

}  // namespace app
