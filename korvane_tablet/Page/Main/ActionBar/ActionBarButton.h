#pragma once

#include <QPushButton>

#include <functional>
#include <optional>

namespace app {

// One text button of the action bar: a label, a visible flag, a high-priority flag
// (primary colour instead of grey) and an action. Without an action it is disabled.
// Pressing runs the action once; the bar neither waits for it nor disables the button.
class ActionBarButton : public QPushButton {
    Q_OBJECT
public:
    struct Fields {
        std::optional<QString> key;
        bool visible = true;
        bool highPriority = false;
        QString text;
        std::function<void()> action;
    };

    explicit ActionBarButton(Fields fields, QWidget* parent = nullptr);

    bool isHighPriority() const { return _fields.highPriority; }
    // Sizes the label box to the row's available height minus 10 (0 at 10 or less).
    void fitToRow(int rowHeight);

private:
    Fields _fields;
};

}  // namespace app
