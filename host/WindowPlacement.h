#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace host {

// Keeps a top-level window, frame included, inside the usable part of its screen
// (the desktop without task bars): a window larger than the screen is made smaller,
// one that reaches past an edge is moved back.
class WindowPlacement {
public:
    // The client rectangle whose frame (the client grown by `frame`) lies inside
    // `available`; a client that fits stays where it is.
    static QRect fit(const QRect& client, const QMargins& frame, const QRect& available);

    // Applies fit() to a shown window on the screen it is on.
    static void keepOnScreen(QWidget& window);
};

}  // namespace host
