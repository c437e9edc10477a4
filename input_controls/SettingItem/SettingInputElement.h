#pragma once

#include <optional>

#include <QString>
#include <QWidget>

namespace inputs {

// A typed value that a commit brought into its field's range, in the texts the field
// shows; `name` is the row's label (empty for a field without one).
struct BroughtIntoRange {
    QString name;
    QString typed;
    QString minimum;
    QString maximum;
    QString brought;
};

// The input of a setting row. refresh() is the element's build: it reads the
// logic's value and enabled flag again and shows them. Its accessible name is its
// row's label.
class SettingInputElement : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() {}
    // Commits what the input shows as leaving it would: a typed value is committed, a
    // text that is no value is replaced by the current one. The focus stays. Tells
    // when the typed value was past the range and was brought into it.
    virtual std::optional<BroughtIntoRange> commitTyped() { return std::nullopt; }

    // The element that holds the keyboard focus commits what it shows (commitTyped); a
    // command calls this before it reads the data, so that it works on the values on
    // screen whether or not the field was left. Nothing when no element has the focus.
    // Tells when the committed value is not what was typed, so that the command can say so.
    static std::optional<BroughtIntoRange> commitFocused();
};

}  // namespace inputs
