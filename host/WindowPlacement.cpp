/*
 * Works out the frame's thickness from a window's two rectangles, shrinks and shifts the client
 * area until client plus frame fits the screen, and applies the result only if it differs.
 */
#include "WindowPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace host {

QRect WindowPlacement::fit(const QRect& client, const QMargins& frame, const QRect& available) {
    if (available.isEmpty()) return client;
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int width = std::max(1, std::min(client.width(), available.width() - frameWidth));
    const int height = std::max(1, std::min(client.height(), available.height() - frameHeight));
    // The frame's left/top edge goes no further right/down than leaves the whole frame on screen.
    const int outerWidth = width + frameWidth;
    const int outerHeight = height + frameHeight;
    // The inner max keeps clamp's bounds in order when the frame alone outgrows the area. With
    // 1920 available from 0, a 400-wide client at x 1800 and 8-pixel side borders, the outer width
    // is 416, left goes from 1792 to 1504 and the client lands at 1512.
    const int left = std::clamp(client.x() - frame.left(), available.left(),
                                std::max(available.left(), available.left() + available.width() - outerWidth));
    const int top = std::clamp(client.y() - frame.top(), available.top(),
                               std::max(available.top(), available.top() + available.height() - outerHeight));
    return QRect(left + frame.left(), top + frame.top(), width, height);
}

void WindowPlacement::keepOnScreen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return;
    const QRect client = window.geometry();
    const QRect outer = window.frameGeometry();
    // QRect's right() and bottom() lie one short of the true edge; subtracting two of them cancels
    // that.
    const QMargins frame(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                         outer.bottom() - client.bottom());
    const QRect fitted = fit(client, frame, screen->availableGeometry());
    if (fitted != client) window.setGeometry(fitted);
}

}  // namespace host
