#pragma once

#include <QTimer>

#include "SettingItem/NumericBinding.h"
#include "SettingItem/SettingInputElement.h"

class QLineEdit;
class QPushButton;

namespace inputs {

// The numeric field of a setting row: a text field with typing filters and,
// unless hidden, an up and a down button. Click: one committed step. Long
// press: a step every 50 ms (committed only with commitOnRepeat), and one
// committed step on release. Arrow keys: a held key steps on every repeat, the
// release makes one committed step. Leaving the field, Return (or commitTyped)
// normalises, clamps and commits the typed value; the field shows what was committed.
class SettingNumericUpDown : public SettingInputElement {
    Q_OBJECT
public:
    enum class NumericAction { up, down };

    explicit SettingNumericUpDown(NumericBinding binding, QWidget* parent = nullptr);

    void refresh() override;
    std::optional<BroughtIntoRange> commitTyped() override { return onFocusLost(); }

    QLineEdit* field() const { return _field; }
    QPushButton* upButton() const { return _up; }
    QPushButton* downButton() const { return _down; }
    bool isRepeating() const { return _repeating; }

    // One step in `action`'s direction; nothing when the text is not a number.
    void step(NumericAction action, bool commit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onEdited(const QString& text);
    std::optional<BroughtIntoRange> onFocusLost();
    void pressStarted(NumericAction action);
    void pressEnded(NumericAction action);
    void applyEnabled();
    QString format(double value) const;
    void setFieldText(const QString& text);

    NumericBinding _b;
    QLineEdit* _field = nullptr;
    QPushButton* _up = nullptr;
    QPushButton* _down = nullptr;
    QString _text;
    bool _repeating = false;
    bool _commitPending = false;
    NumericAction _pressed = NumericAction::up;
    QTimer _longPress;
    QTimer _repeat;
    qor::Subscription _enabledSubscription;
};

}  // namespace inputs
