/*
 * Binds a line edit to a shared notifier. Typing is filtered and published through onEdited, a
 * value set by the owner arrives through onNotifierChanged, and losing the focus tidies the text
 * before the owner's callback runs. The _publishing flag is set around the writes that publish the
 * text, so that they are not taken for a change made by the owner.
 */
#include "Dialog/Element/IpField.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "Dialog/Element/IpAddress.h"

namespace inputs {

namespace {
constexpr int kHeight = 48;
constexpr int kMaxLength = 15;
}  // namespace

IpField::IpField(std::shared_ptr<EnteredTextNotifier> entered, Options options, QWidget* parent)
    : QWidget(parent), _entered(std::move(entered)), _onFocusLost(std::move(options.onFocusLost)) {
    if (options.key) setObjectName(*options.key);
    setFixedHeight(kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    _label = new QLabel(options.label.value_or(QString()), this);
    _label->setObjectName(QStringLiteral("ipLabel"));
    QFont small = _label->font();
    small.setPixelSize(12);
    _label->setFont(small);
    _label->setStyleSheet(QStringLiteral("color: #757575;"));
    _label->setVisible(options.label.has_value());
    column->addWidget(_label);

    _field = new QLineEdit(this);
    _field->setObjectName(QStringLiteral("ipText"));
    _field->setMaxLength(kMaxLength);
    _field->setPlaceholderText(QStringLiteral("192.168.0.10"));
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    QFont font = _field->font();
    font.setPixelSize(16);
    _field->setFont(font);
    _field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #9E9E9E; background: transparent; }"
                                         "QLineEdit:focus { border-bottom: 2px solid #009688; }"
                                         "QLineEdit:disabled { color: #9E9E9E; border-bottom: 1px dotted #BDBDBD; }"));
    _field->installEventFilter(this);
    column->addWidget(_field, 1);
    if (!options.label) column->addSpacing(8);
    // textEdited is emitted for user input only, so the setText calls in this class do not lead
    // back into onEdited.
    connect(_field, &QLineEdit::textEdited, this, &IpField::onEdited);

    // Set up from the shared notifier: an invalid or absent value leaves the text empty.
    const std::optional<QString> initial = _entered->value();
    if (initial && IpAddress::isValid(*initial)) {
        _field->setText(*initial);
    } else {
        // Done before the field starts to listen, so this reset is not reported back to it.
        _entered->set(std::nullopt);
    }
    _subscription = _entered->listen([this] { onNotifierChanged(); });
    setFieldEnabled(options.enabled);
}

void IpField::setFieldEnabled(bool enabled) { _field->setEnabled(enabled); }

void IpField::onEdited(const QString& text) {
    const QString kept = IpAddress::keepAddressCharacters(text, kMaxLength);
    if (kept != text) {
        // setText moves the cursor to the end, so its position is saved and limited to the
        // filtered length. Pasting "10.a0" gives "10.0", and a cursor at 5 goes to 4.
        const int cursor = std::min(_field->cursorPosition(), static_cast<int>(kept.size()));
        _field->setText(kept);
        _field->setCursorPosition(cursor);
    }
    _publishing = true;
    _entered->set(IpAddress::isValid(kept) ? std::optional<QString>(kept) : std::nullopt);
    _publishing = false;
}

void IpField::onNotifierChanged() {
    if (_publishing) return;
    const std::optional<QString> value = _entered->value();
    // An absent value changes nothing on screen, so an owner cannot empty the field by clearing
    // the notifier.
    if (!value || *value == _field->text()) return;
    if (IpAddress::isValid(*value)) {
        _field->setText(*value);
        return;
    }
    // Not an address: the text stays and the notifier becomes absent after this frame.
    QTimer::singleShot(0, this, [this] {
        // The value is read again because a valid address may have been set before the event loop
        // gets here, and that one must stay. With the field as context, the call is dropped if the
        // field is destroyed first.
        const std::optional<QString> now = _entered->value();
        if (now && !IpAddress::isValid(*now)) _entered->set(std::nullopt);
    });
}

void IpField::onFocusLost() {
    const QString text = _field->text();
    // The two can differ: after the owner clears the notifier, the text may still be a valid
    // address. Then nothing is tidied or published, and the callback receives no address.
    if (_entered->value() && IpAddress::isValid(text)) {
        const QString tidy = IpAddress::withoutLeadingZeros(text);
        if (tidy != text) {
            _field->setText(tidy);
            _publishing = true;
            _entered->set(tidy);
            _publishing = false;
        }
    }
    if (_onFocusLost) _onFocusLost(_entered->value());
}

bool IpField::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed; it still goes on to the line edit, which needs it for its own
    // focus handling.
    if (watched == _field && event->type() == QEvent::FocusOut) onFocusLost();
    return QWidget::eventFilter(watched, event);
}

}  // namespace inputs
