#pragma once

#include <QWidget>

namespace inputs {

// The input of a setting row. refresh() is the element's build: it reads the
// logic's value and enabled flag again and shows them.
class SettingInputElement : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() {}
    // Commits what the input shows as leaving it would: a typed value is committed, a
    // text that is no value is replaced by the current one. The focus stays.
    virtual void commitTyped() {}

    // The element that holds the keyboard focus commits what it shows (commitTyped); a
    // command calls this before it reads the data, so that it works on the values on
    // screen whether or not the field was left. Nothing when no element has the focus.
    static void commitFocused();
};

}  // namespace inputs
