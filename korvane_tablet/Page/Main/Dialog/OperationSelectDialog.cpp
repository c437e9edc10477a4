/*
 * Builds the dialog that asks for the first operation and turns its result back into an
 * InitialOperation. The enum value travels as an integer the whole way: it is the radio button's
 * id, then the dialog's result, and show() casts it back for the caller. The dialog exists only
 * while show() is suspended on it, so the screen context is checked both before and after that
 * wait.
 */
#include "Page/Main/Dialog/OperationSelectDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Dialog/LibraryStyle.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "i18n/LocaleSettings.h"

namespace app {

OperationSelectDialog::OperationSelectDialog(QWidget* context) : inputs::RouteDialog(context) {
    setObjectName(QStringLiteral("operationSelectDialog"));
    setDismissible(false);
    const auto& texts = LocaleSettings::instance().currentTranslations().common().operationSelector();
    const auto& keys = WidgetTestKeys::initialOperation();
    setWindowTitle(texts.message());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 16);
    layout->setSpacing(10);

    auto* title = new QLabel(texts.message(), this);
    title->setObjectName(QStringLiteral("operationSelectDialog.title"));
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addSpacing(6);

    _choices = new QButtonGroup(this);
    const struct {
        InitialOperation operation;
        QString text;
        const WidgetKey& key;
    } choices[] = {
        {InitialOperation::connectSensor, texts.connectSensor(), keys.connectSensor()},
        {InitialOperation::createNewProject, texts.createNewProject(), keys.createNewProject()},
        {InitialOperation::openProject, texts.openProject(), keys.openProject()},
        {InitialOperation::playLog, texts.playLog(), keys.playLog()},
    };
    const QString radioSheet = QStringLiteral(
        "QRadioButton { padding: 6px 4px; font-size: 15px; }"
        "QRadioButton::indicator { width: 18px; height: 18px; }");
    for (const auto& choice : choices) {
        auto* button = new QRadioButton(choice.text, this);
        choice.key.applyTo(button);
        button->setStyleSheet(radioSheet);
        // The operation's integer value is the button id, which lets currentChoice() cast
        // checkedId() straight back. QButtonGroup reads an id of -1 as a request to assign one
        // itself, so no operation listed here may have that value.
        _choices->addButton(button, static_cast<int>(choice.operation));
        layout->addWidget(button);
    }
    // One button has to be checked from the start. The group is exclusive, so the user can move
    // the check but not clear it, and checkedId() then never gives -1 for "none".
    _choices->button(static_cast<int>(InitialOperation::connectSensor))->setChecked(true);

    layout->addSpacing(6);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* ok = new QPushButton(texts.ok(), this);
    keys.ok().applyTo(ok);
    ok->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
    ok->setDefault(true);
    actions->addWidget(ok);
    layout->addLayout(actions);
    connect(ok, &QPushButton::clicked, this, [this] { closeWith(static_cast<int>(currentChoice())); });

    setMinimumWidth(380);
}

InitialOperation OperationSelectDialog::currentChoice() const {
    return static_cast<InitialOperation>(_choices->checkedId());
}

QCoro::Task<std::optional<InitialOperation>> OperationSelectDialog::show(QPointer<QWidget> context) {
    if (!context) co_return std::nullopt;
    const std::optional<QVariant> result = co_await RouteDialog::run(new OperationSelectDialog(context));
    // The QPointer turns null if the screen was destroyed during the wait; an answer for a
    // vanished screen is dropped.
    if (!result || !context) co_return std::nullopt;
    co_return static_cast<InitialOperation>(result->toInt());
}

}  // namespace app
