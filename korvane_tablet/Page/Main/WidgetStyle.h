#pragma once

#include <QColor>
#include <QString>

class QPushButton;

namespace app {

// The one shared button style (polygon editor, reference-region editor): a raised
// grey-300 button with black text of weight 400, padding 0 horizontally and 8
// vertically, at least 32 pixels high, filling its row.
class WidgetStyle {
public:
    WidgetStyle() = delete;

    static QString outlineButton();
    static void applyOutlineButton(QPushButton* button);

    // The mark of the control that has the keyboard: the teal of the settings library's fields.
    static QColor focusColor();
    static constexpr int focusFrameWidth = 2;
};

}  // namespace app
