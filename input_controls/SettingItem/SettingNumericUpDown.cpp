/*
 * Edits a number as text and passes it to the logic through the binding. The logic's value lacks
 * the offset and the text includes it: format() adds it on the way to the field, while step() and
 * onFocusLost() parse the text and subtract it. Button presses run through two timers, arrow keys
 * and focus changes through eventFilter(). refresh() goes the other way, from the logic to the
 * field. _text keeps the last accepted text, against which onEdited() judges the next edit.
 */
#include "SettingItem/SettingNumericUpDown.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyleHints>
#include <QVBoxLayout>

#include "Dialog/LibraryStyle.h"
#include "SettingItem/NumericFormat.h"

namespace inputs {

namespace {

constexpr int kRepeatMs = 50;
constexpr int kUpDownRowHeight = 48;

QPixmap arrowPixmap(bool up, const QColor& colour) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(14, 10) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const QPolygonF triangle = up ? QPolygonF({QPointF(2, 8), QPointF(12, 8), QPointF(7, 2)})
                                  : QPolygonF({QPointF(2, 2), QPointF(12, 2), QPointF(7, 8)});
    painter.drawPolygon(triangle);
    return pixmap;
}

QIcon arrowIcon(bool up) {
    QIcon icon;
    icon.addPixmap(arrowPixmap(up, LibraryStyle::grey800()), QIcon::Normal);
    icon.addPixmap(arrowPixmap(up, LibraryStyle::grey400()), QIcon::Disabled);
    return icon;
}

QPushButton* makeStepButton(bool up, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(up ? QStringLiteral("numericUp") : QStringLiteral("numericDown"));
    button->setIcon(arrowIcon(up));
    button->setIconSize(QSize(14, 10));
    button->setFixedSize(36, 17);
    // A click leaves the focus in the field, so pressing a button does not trigger the focus-out
    // commit.
    button->setFocusPolicy(Qt::NoFocus);
    // In a dialog a push button is auto-default, so Return could press it instead of the dialog's
    // own button.
    button->setAutoDefault(false);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 3px; background: transparent; }"
                                         "QPushButton:hover { background: rgba(0,0,0,18); }"
                                         "QPushButton:pressed { background: rgba(0,0,0,40); }"));
    return button;
}

bool isTextInput(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QComboBox*>(widget);
}

}  // namespace

SettingNumericUpDown::SettingNumericUpDown(NumericBinding binding, QWidget* parent)
    : SettingInputElement(parent), _b(std::move(binding)) {
    auto* row = new QHBoxLayout(this);
    const QMargins padding = _b.padding.value_or(QMargins(0, 3, 0, 9));
    row->setContentsMargins(padding);
    row->setSpacing(2);

    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("numericField"));
    _field->setAlignment(Qt::AlignCenter);
    _field->setInputMethodHints(_b.fractionDigits > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly);
    QFont font = _field->font();
    font.setPixelSize(16);
    _field->setFont(font);
    _field->setFixedWidth(static_cast<int>(NumericFormat::fieldWidth(_b.max, _b.fractionDigits, _b.width)));
    _field->setFixedHeight(std::max(20, kUpDownRowHeight - padding.top() - padding.bottom()));
    _field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #9E9E9E; background: transparent; }"
                                         "QLineEdit:focus { border-bottom: 2px solid #009688; }"
                                         "QLineEdit:disabled { color: #9E9E9E; border-bottom: 1px dotted #BDBDBD; }"));
    _field->installEventFilter(this);
    connect(_field, &QLineEdit::textEdited, this, &SettingNumericUpDown::onEdited);
    row->addWidget(_field);

    if (_b.upDownVisible) {
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        _up = makeStepButton(true, this);
        _down = makeStepButton(false, this);
        column->addWidget(_up);
        column->addWidget(_down);
        row->addLayout(column);
        connect(_up, &QPushButton::pressed, this, [this] { pressStarted(NumericAction::up); });
        connect(_up, &QPushButton::released, this, [this] { pressEnded(NumericAction::up); });
        connect(_down, &QPushButton::pressed, this, [this] { pressStarted(NumericAction::down); });
        connect(_down, &QPushButton::released, this, [this] { pressEnded(NumericAction::down); });
    }
    row->addStretch(1);

    _longPress.setSingleShot(true);
    _longPress.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    // The hold interval has passed: this first step comes at once and the later ones follow from
    // _repeat. _repeating tells pressEnded() that a hold took place.
    connect(&_longPress, &QTimer::timeout, this, [this] {
        _repeating = true;
        step(_pressed, _b.commitOnRepeat);
        _repeat.start();
    });
    _repeat.setInterval(kRepeatMs);
    connect(&_repeat, &QTimer::timeout, this, [this] {
        if (!_repeating) {
            _repeat.stop();
            return;
        }
        step(_pressed, _b.commitOnRepeat);
    });

    if (_b.enabled) _enabledSubscription = _b.enabled->listen([this] { applyEnabled(); });
    refresh();
}

QString SettingNumericUpDown::format(double value) const {
    return NumericFormat::fixed(value + _b.offset, _b.fractionDigits);
}

// setText() does not emit textEdited, so text set by code bypasses onEdited() and _text has to be
// updated here. Equal text is left alone because setText() would move the cursor and drop the
// selection and undo history.
void SettingNumericUpDown::setFieldText(const QString& text) {
    _text = text;
    if (_field->text() != text) _field->setText(text);
}

// Shows the value clamped to the limits: with a maximum of 10 and no offset, a stored 15 appears
// as 10, and 10 is committed later. _commitPending keeps further refreshes from queuing a second
// correction.
void SettingNumericUpDown::refresh() {
    const double current = _b.currentValue();
    const double shown = NumericFormat::clamp(current, _b.min, _b.max);
    setFieldText(format(shown));
    if (!NumericFormat::nearlyEqual(shown, current) && !_commitPending) {
        // A value outside the limits is corrected in the data after this frame.
        _commitPending = true;
        // Run from the event loop, the commit does not land inside the rebuild that called
        // refresh(); with this as context, it is dropped if the control is destroyed first.
        QTimer::singleShot(0, this, [this, shown] {
            _commitPending = false;
            _b.commit(shown);
        });
    }
    applyEnabled();
}

void SettingNumericUpDown::applyEnabled() {
    const bool enabled = !_b.enabled || _b.enabled->value();
    _field->setEnabled(enabled);
    if (_up) _up->setEnabled(enabled);
    if (_down) _down->setEnabled(enabled);
    // Ends a hold in progress, so no timer goes on stepping a disabled field.
    if (!enabled) {
        _longPress.stop();
        _repeat.stop();
        _repeating = false;
    }
}

void SettingNumericUpDown::onEdited(const QString& text) {
    const QString kept = NumericFormat::filterEdit(_text, text, _b.fractionDigits, format(_b.defaultValue));
    if (kept != text) {
        // Read before setText(), which moves the cursor to the end; the kept text may be shorter
        // than the typed one.
        const int cursor = std::min(_field->cursorPosition(), static_cast<int>(kept.size()));
        _field->setText(kept);
        _field->setCursorPosition(cursor);
    }
    _text = kept;
}

// Starts from the field's text, not from the logic's value, so uncommitted steps add up during a
// hold. With offset 1, step 5 and maximum 10, the text 8 means 7; up gives 12, limited to 10, and
// the field shows 11.
void SettingNumericUpDown::step(NumericAction action, bool commit) {
    const std::optional<double> typed = NumericFormat::parse(_field->text());
    if (!typed) return;
    const double v = *typed - _b.offset;
    double n = 0;
    if (action == NumericAction::up) {
        n = v + _b.step;
        if (n > _b.max) n = _b.max;
    } else {
        n = v - _b.step;
        if (n < _b.min) n = _b.min;
    }
    if (commit) _b.commit(NumericFormat::roundTo(n, _b.fractionDigits));
    setFieldText(format(n));
}

void SettingNumericUpDown::pressStarted(NumericAction action) {
    _pressed = action;
    _repeating = false;
    _longPress.start();
}

// A running _longPress means a short click: one committed step. After a hold, the release adds one
// more committed step, which also stores what uncommitted repeats had reached. If neither state
// holds, the release does nothing.
void SettingNumericUpDown::pressEnded(NumericAction action) {
    if (_longPress.isActive()) {
        _longPress.stop();
        step(action, true);
        return;
    }
    if (_repeating) {
        _repeating = false;
        _repeat.stop();
        step(action, true);
    }
}

// Text that does not parse gives way to the current value. With offset 1 and limits 0 to 10, a
// typed 20 means 19, is clamped to 10 and shown as 11; 10 is committed, and the report carries 20
// as typed, 1 and 11 as the limits and 11 as the result.
std::optional<BroughtIntoRange> SettingNumericUpDown::onFocusLost() {
    const QString typedText = _field->text();
    const std::optional<double> typed = NumericFormat::parse(typedText);
    if (!typed) {
        setFieldText(format(_b.currentValue()));
        return std::nullopt;
    }
    std::optional<BroughtIntoRange> brought;
    double x = *typed;
    // Also true for negative zero, which is thereby rewritten without its sign.
    if (x == 0) {
        setFieldText(NumericFormat::fixed(0, _b.fractionDigits));
    } else if (_b.fractionDigits > 0) {
        setFieldText(NumericFormat::fixed(x, _b.fractionDigits));
    }
    const double v = x - _b.offset;
    const double clamped = NumericFormat::clamp(v, _b.min, _b.max);
    if (!NumericFormat::nearlyEqual(clamped, v)) {
        setFieldText(format(clamped));
        // Read back from the field, so the committed value follows the rounded text on screen.
        x = NumericFormat::parse(_field->text()).value_or(clamped + _b.offset);
        brought = BroughtIntoRange{QString(), typedText.trimmed(), format(_b.min), format(_b.max), _field->text()};
    }
    double value = x - _b.offset;
    if (_b.fractionDigits > 0) value = NumericFormat::roundTo(value, _b.fractionDigits);
    // Skipped when the logic already holds exactly this value, as when the focus leaves after
    // Return has committed it.
    if (value != _b.currentValue()) _b.commit(value);
    return brought;
}

bool SettingNumericUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _field) return SettingInputElement::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return commits what the field shows, as leaving it would; the key goes on, so
            // a dialog's default button still answers it.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) static_cast<void>(onFocusLost());
            break;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape takes back what was typed and not committed; the key goes on (a dialog's
            // Cancel, a table cell's close).
            if (event->type() == QEvent::KeyPress) setFieldText(format(_b.currentValue()));
            break;
        }
        if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) break;
        const NumericAction action = key->key() == Qt::Key_Up ? NumericAction::up : NumericAction::down;
        if (event->type() == QEvent::KeyPress) {
            if (key->isAutoRepeat()) {
                step(action, _b.commitOnRepeat);
            } else if (!NumericFormat::parse(_field->text())) {
                // A first press does not step; it only replaces text that does not parse, so that
                // the step on release has a number to start from.
                setFieldText(format(_b.currentValue()));
            }
        } else if (!key->isAutoRepeat()) {
            // A short press steps once, on release.
            step(action, true);
        }
        // Consumed, so the line edit does not act on the arrow keys as well.
        return true;
    }
    case QEvent::FocusOut:
        // The commit comes first, so the logic has been given the typed value before it hears that
        // the focus is gone.
        static_cast<void>(onFocusLost());
        if (_b.onFocusChanged) _b.onFocusChanged(false);
        break;
    case QEvent::FocusIn:
        if (_b.onFocusChanged) _b.onFocusChanged(true);
        break;
    default:
        break;
    }
    return SettingInputElement::eventFilter(watched, event);
}

void SettingNumericUpDown::showEvent(QShowEvent* event) {
    SettingInputElement::showEvent(event);
    if (!_b.autofocus) return;
    // The conditions are tested when the event loop gets here, as the control may have been hidden
    // or disabled since. Another text input that already has the window's focus keeps it.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible() || !_field->isEnabled()) return;
        QWidget* focused = window()->focusWidget();
        if (focused && focused != _field && isTextInput(focused)) return;
        _field->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace inputs
