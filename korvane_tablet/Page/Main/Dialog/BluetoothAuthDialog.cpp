/*
 * Builds a small modal form with one masked text field, OK and Cancel, and returns what was typed.
 * The constructor lays out the widgets and connects the buttons, and the static show() creates a
 * dialog, awaits its result and translates it. The two sides agree on one convention: OK closes
 * with a valid variant that holds the text, Cancel with an invalid one.
 */
#include "Page/Main/Dialog/BluetoothAuthDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Keys/BluetoothAuthKey.h"
#include "app/Translations.h"

namespace app {

BluetoothAuthDialog::BluetoothAuthDialog(QWidget* context) : inputs::RouteDialog(context) {
    const BluetoothAuthKey keys;
    const auto& texts = Translations::current().dialog();
    setObjectName(keys.dialog().value());
    setWindowTitle(texts.bluetoothAuth().title());
    setDismissible(false);
    setMinimumWidth(320);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The content scrolls when the window is too small for it.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("bluetoothAuth.scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The dialog paints its own card: the scroll area and its page stay see-through.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    outer->addWidget(scroll);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("bluetoothAuth.body"));
    body->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(16);

    auto* title = new QLabel(texts.bluetoothAuth().title(), body);
    title->setObjectName(QStringLiteral("bluetoothAuth.title"));
    QFont f = title->font();
    f.setPixelSize(18);
    title->setFont(f);
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);

    _field = new QLineEdit(body);
    _field->setObjectName(keys.authField().value());
    // Masks what is displayed; text() still returns the characters typed.
    _field->setEchoMode(QLineEdit::Password);
    // The field cuts longer input, including pasted text, at this length.
    _field->setMaxLength(kMaxLength);
    _field->setMinimumHeight(32);
    column->addWidget(_field);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _ok = new QPushButton(texts.response().ok(), body);
    _ok->setObjectName(keys.verify().value());
    _cancel = new QPushButton(texts.response().cancel(), body);
    _cancel->setObjectName(keys.cancel().value());
    for (QPushButton* button : {_ok, _cancel}) {
        button->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
        // No button claims Return for itself. Return in the field reaches OK through the
        // returnPressed connection below.
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    column->addLayout(actions);
    scroll->setWidget(body);
    // Repeated because QScrollArea::setWidget() turns the background filling of its widget on,
    // which would cover the card of the dialog.
    body->setAutoFillBackground(false);
    // Open at the content's full height; the scroll bar appears only when the window is smaller.
    scroll->setMinimumHeight(body->sizeHint().height());

    // A variant made from an empty string is still valid, so OK on an empty field remains distinct
    // from Cancel.
    connect(_ok, &QPushButton::clicked, this, [this] { inputs::NavigatorExt::safetyPop(this, QVariant(_field->text())); });
    // Clicks the button instead of closing directly, so Return and OK take the same path.
    connect(_field, &QLineEdit::returnPressed, _ok, &QPushButton::click);
    connect(_cancel, &QPushButton::clicked, this, [this] { inputs::NavigatorExt::safetyPop(this, QVariant()); });
    setCancelButton(_cancel);
}

// Works as a factory around the constructor: callers await the text and need not handle the dialog
// or its variant result.
QCoro::Task<std::optional<QString>> BluetoothAuthDialog::show(QWidget* context) {
    if (!context) co_return std::nullopt;
    auto* dialog = new BluetoothAuthDialog(context);
    // Puts the keyboard in the field, so typing can start without a click.
    dialog->_field->setFocus();
    const std::optional<QVariant> result = co_await inputs::RouteDialog::run(dialog);
    // Cancel closes with an invalid value; OK with the text, which may be empty.
    if (!result || !result->isValid()) co_return std::nullopt;
    co_return result->toString();
}

}  // namespace app
