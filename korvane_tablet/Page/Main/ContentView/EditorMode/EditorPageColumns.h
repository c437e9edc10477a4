#pragma once

#include <QFrame>

namespace app {

// What the area editor and the reference area editor share in their row of columns: the width of
// the left column and the thin line between two columns, so that the canvas keeps its place when
// the user switches between the pages.
struct EditorPageColumns {
    static constexpr int leftWidth = 380;

    // A grey vertical line one pixel wide.
    static QFrame* line(QWidget* parent) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::VLine);
        frame->setLineWidth(1);
        frame->setFixedWidth(1);
        frame->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        return frame;
    }
};

}  // namespace app
