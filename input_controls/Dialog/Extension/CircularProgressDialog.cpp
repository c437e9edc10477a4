/*
 * Builds a dialog from a title, a spinning indicator and, on request, a Cancel button. Nothing
 * here closes the dialog on Cancel: the click is passed on as the canceled signal, and whoever
 * shows the dialog decides what follows.
 */
#include "Dialog/Extension/CircularProgressDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Dialog/Extension/CircularProgressIndicator.h"
#include "Dialog/LibraryStyle.h"
#include "i18n/LocaleSettings.h"

namespace inputs {

CircularProgressDialog::CircularProgressDialog(QWidget* context, const QString& title,
                                               const std::optional<QString>& key, bool centredTitle,
                                               bool visibleCancel)
    : RouteDialog(context) {
    if (key) setObjectName(*key);
    setWindowTitle(title);
    setDismissible(false);
    setCloseRequestClosesProgram(true);
    setMinimumWidth(280);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(24, 20, 24, visibleCancel ? 12 : 24);
    root->setSpacing(18);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("progressTitle"));
    // A long title wraps onto more lines instead of forcing the dialog wider.
    titleLabel->setWordWrap(true);
    QFont f = titleLabel->font();
    f.setPixelSize(18);
    titleLabel->setFont(f);
    titleLabel->setAlignment(centredTitle ? Qt::AlignHCenter : Qt::AlignLeft);
    root->addWidget(titleLabel);

    auto* indicator = new CircularProgressIndicator(this);
    indicator->setObjectName(QStringLiteral("progressIndicator"));
    root->addWidget(indicator, 0, Qt::AlignHCenter);

    // Without the button _cancel stays null, so callers of cancelButton() must expect a null
    // pointer.
    if (visibleCancel) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        _cancel = new QPushButton(LocaleSettings::tr().message().button().cancel(), this);
        _cancel->setObjectName(QStringLiteral("progressCancel"));
        _cancel->setStyleSheet(LibraryStyle::textButtonSheet());
        // Push buttons inside a QDialog are auto-default, which would let Enter cancel the
        // operation.
        _cancel->setAutoDefault(false);
        connect(_cancel, &QPushButton::clicked, this, &CircularProgressDialog::canceled);
        row->addWidget(_cancel);
        setCancelButton(_cancel);
        root->addLayout(row);
    }
}

}  // namespace inputs
