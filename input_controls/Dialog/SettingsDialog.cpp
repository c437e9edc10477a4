#include "Dialog/SettingsDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialog/Extension/DetachedStart.h"
#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"
#include "i18n/LocaleSettings.h"

namespace inputs {

SettingsDialog::SettingsDialog(QWidget* context, QList<QWidget*> items, std::function<QCoro::Task<>()> onOk,
                               QString title, int width, Options options)
    : RouteDialog(context), _onOk(std::move(onOk)) {
    setWindowTitle(title);
    setMovable(true);
    setDismissible(options.dismissible);
    setFixedWidth(width);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(12);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("settingsTitle"));
    QFont f = titleLabel->font();
    f.setPixelSize(18);
    titleLabel->setFont(f);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);

    auto* itemColumn = new QVBoxLayout;
    itemColumn->setSpacing(4);
    for (QWidget* item : items) itemColumn->addWidget(item, 0, Qt::AlignLeft);
    column->addLayout(itemColumn);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    _ok = new QPushButton(options.okButtonLabel.value_or(QStringLiteral("OK")), this);
    _ok->setObjectName(QStringLiteral("settingsOk"));
    _cancel = new QPushButton(LocaleSettings::tr().message().button().cancel(), this);
    _cancel->setObjectName(QStringLiteral("settingsCancel"));
    for (QPushButton* button : {_ok, _cancel}) {
        button->setStyleSheet(LibraryStyle::textButtonSheet());
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    _ok->setEnabled(static_cast<bool>(_onOk));
    column->addLayout(actions);

    connect(_ok, &QPushButton::clicked, this, [this] {
        // An action that fails leaves the dialog usable: its buttons work again.
        QPointer<SettingsDialog> dialog(this);
        DetachedStart::start(this, runOk(this), [dialog] {
            if (!dialog) return;
            dialog->_ok->setEnabled(true);
            dialog->_cancel->setEnabled(true);
        });
    });
    connect(_cancel, &QPushButton::clicked, this, [this] { NavigatorExt::safetyPop(this, QVariant(false)); });
    // Escape and the close key are Cancel: off, as Cancel is, while OK's action runs.
    setCancelButton(_cancel);
}

QCoro::Task<> SettingsDialog::runOk(QPointer<SettingsDialog> dialog) {
    if (!dialog || !dialog->_onOk) co_return;
    // Fields commit what is typed when they lose the focus: let that happen
    // before the action reads the values, however OK was triggered.
    if (QWidget* focused = dialog->focusWidget(); focused && focused != dialog->_ok) focused->clearFocus();
    // One run at a time: the buttons wait while the action runs.
    dialog->_ok->setEnabled(false);
    dialog->_cancel->setEnabled(false);
    auto action = dialog->_onOk;
    co_await action();
    if (!dialog) co_return;
    dialog->_ok->setEnabled(true);
    dialog->_cancel->setEnabled(true);
    NavigatorExt::safetyPop(dialog, QVariant(true));
}

QCoro::Task<std::optional<bool>> SettingsDialog::show(SettingsDialog* dialog) {
    const std::optional<QVariant> result = co_await RouteDialog::run(dialog);
    if (!result) co_return std::nullopt;
    co_return result->toBool();
}

}  // namespace inputs
