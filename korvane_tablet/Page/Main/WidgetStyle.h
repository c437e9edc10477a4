#pragma once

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
};

}  // namespace app
