/*
 * Shows a folder path beside a button that starts the owner's asynchronous chooser. A click runs
 * choose as a detached task, which marks the row as busy, waits for the chooser, shows a non-empty
 * result and reports the current path. Both the owner's updates and the chosen paths go through
 * showPath, which keeps the stored path and the visible text equal.
 */
#include "Dialog/Element/SaveDestination.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QToolButton>

#include "Button/DelayedToolTip.h"
#include "Dialog/Extension/DetachedStart.h"
#include "Dialog/LibraryStyle.h"
#include "i18n/LocaleSettings.h"

namespace inputs {

namespace {

// SourceIn paints the colour only where the icon has pixels, so the style's folder keeps its shape
// and transparency.
QIcon folderIcon(const QStyle* style) {
    QPixmap pixmap = style->standardIcon(QStyle::SP_DirOpenIcon).pixmap(20, 20);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), LibraryStyle::grey800());
    return QIcon(pixmap);
}

}  // namespace

SaveDestination::SaveDestination(QString path, std::function<void(const QString&)> onChanged, Chooser onSelect,
                                 QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)), _onSelect(std::move(onSelect)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* label = new QLabel(LocaleSettings::tr().element().saveDestination().label() + QStringLiteral(" : "), this);
    label->setObjectName(QStringLiteral("saveDestinationLabel"));
    row->addWidget(label);

    // Read-only and frameless: long paths scroll within the line and can be copied.
    _pathText = new QLineEdit(this);
    _pathText->setObjectName(QStringLiteral("saveDestinationPath"));
    _pathText->setReadOnly(true);
    _pathText->setFrame(false);
    _pathText->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    row->addWidget(_pathText, 1);

    _button = new QToolButton(this);
    _button->setObjectName(QStringLiteral("saveDestinationSelect"));
    _button->setFixedSize(32, 32);
    _button->setIcon(folderIcon(style()));
    _button->setIconSize(QSize(20, 20));
    _button->setAutoRaise(true);
    _button->setToolTip(LocaleSettings::tr().element().saveDestination().tip());
    new DelayedToolTip(_button, 1000);
    row->addWidget(_button);
    row->addStretch(0);

    connect(_button, &QToolButton::clicked, this, [this] {
        // If the chooser throws, choose does not reach its own reset of _choosing, and later
        // clicks would do nothing. The guarded pointer covers a row that was destroyed in the
        // meantime.
        QPointer<SaveDestination> row(this);
        DetachedStart::start(this, choose(this), [row] {
            if (row) row->_choosing = false;
        });
    });
    showPath(path);
}

void SaveDestination::showPath(const QString& path) {
    _path = path;
    _pathText->setText(path);
    // setText leaves the cursor at the end, which would scroll a long path to its last part.
    _pathText->setCursorPosition(0);
    _pathText->setVisible(!path.isEmpty());
}

void SaveDestination::setPath(const QString& path) { showPath(path); }

QCoro::Task<> SaveDestination::choose(QPointer<SaveDestination> row) {
    // A second click while the chooser is open ends here, so a row has one chooser running at a
    // time.
    if (!row || !row->_onSelect || row->_choosing) co_return;
    row->_choosing = true;
    // A coroutine lambda reads its captures from the function object, so this copy keeps them
    // alive even if the row is destroyed during the wait.
    auto chooser = row->_onSelect;
    const QString chosen = co_await chooser();
    // The row may be gone after the wait, so it is checked again before a member is touched.
    if (!row) co_return;
    row->_choosing = false;
    if (!chosen.isEmpty()) row->showPath(chosen);
    if (row->_onChanged) row->_onChanged(row->_path);
}

}  // namespace inputs
