#include "Page/Main/MenuBar/MenuBarWidget.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "Page/Main/MenuBar/CustomPopupMenuFunc.h"
#include "Page/Main/MenuBar/MenuShortcutHandler.h"
#include "app/Translations.h"

namespace app {

namespace MenuBarWidgetDetail {

constexpr MenuBarWidget::Menu kStripOrder[] = {MenuBarWidget::Menu::file, MenuBarWidget::Menu::edit,
                                               MenuBarWidget::Menu::view, MenuBarWidget::Menu::communication,
                                               MenuBarWidget::Menu::help};

QString menuTitle(MenuBarWidget::Menu menu) {
    const auto& texts = Translations::current().common().menuBar();
    switch (menu) {
        case MenuBarWidget::Menu::file: return texts.file().title();
        case MenuBarWidget::Menu::edit: return texts.edit().title();
        case MenuBarWidget::Menu::view: return texts.view().title();
        case MenuBarWidget::Menu::communication: return texts.connection().title();
        case MenuBarWidget::Menu::help: return texts.help().title();
    }
    return QString();
}

QFont menuFont() {
    QFont font;
    font.setPixelSize(14);
    return font;
}

}  // namespace MenuBarWidgetDetail

MenuBarWidget::MenuBarWidget(ToolOperationContext context, QWidget* shortcutScope, QWidget* parent)
    : QWidget(parent), _context(std::move(context)) {
    setObjectName(QStringLiteral("menuBar"));
    setFixedHeight(24);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#menuBar { background: white; border-bottom: 1px solid #d0d0d0; }"
                                 "#menuBar QToolButton { border: none; color: black; padding: 0 8px; }"
                                 "#menuBar QToolButton:hover { background: #e8e8e8; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 1);
    row->setSpacing(0);
    for (Menu menu : MenuBarWidgetDetail::kStripOrder) {
        auto* title = new QToolButton(this);
        title->setObjectName(menuKey(menu));
        title->setAutoRaise(true);
        title->setFont(MenuBarWidgetDetail::menuFont());
        title->setFocusPolicy(Qt::NoFocus);
        connect(title, &QToolButton::clicked, this, [this, menu] { showContextMenu(menu); });
        row->addWidget(title);
        _titles.push_back(title);
    }
    row->addStretch(1);
    _model = std::make_unique<MenuBarModel>(_context);
    refreshTitles();
    QWidget* scope = shortcutScope ? shortcutScope : parent;
    _shortcuts = new MenuShortcutHandler(scope ? scope : this,
                                         [this](const ShortcutKeySet& held) { return _model->actionFor(held); }, this);
    // The strip is the page's focus node: it holds the keyboard while no field does,
    // without being a stop of the Tab chain.
    _shortcuts->setFocusNode(this);
    if (_context.listen) _watch = _context.listen(BarRebuildBatch::follower(this));
}

MenuBarWidget::~MenuBarWidget() = default;

QString MenuBarWidget::menuKey(Menu menu) {
    switch (menu) {
        case Menu::file: return QStringLiteral("menuBar.file");
        case Menu::edit: return QStringLiteral("menuBar.edit");
        case Menu::view: return QStringLiteral("menuBar.view");
        case Menu::communication: return QStringLiteral("menuBar.connection");
        case Menu::help: return QStringLiteral("menuBar.help");
    }
    return QString();
}

void MenuBarWidget::rebuild() {
    _model = std::make_unique<MenuBarModel>(_context);
    refreshTitles();
}

void MenuBarWidget::clearHeldKeys() { _shortcuts->clearHeldKeys(); }

void MenuBarWidget::refreshTitles() {
    for (std::size_t i = 0; i < _titles.size(); ++i) {
        _titles[i]->setText(MenuBarWidgetDetail::menuTitle(MenuBarWidgetDetail::kStripOrder[i]));
    }
}

QToolButton* MenuBarWidget::titleButton(Menu menu) const {
    for (QToolButton* title : _titles) {
        if (title->objectName() == menuKey(menu)) return title;
    }
    return nullptr;
}

const std::vector<CustomPopupMenuItem>& MenuBarWidget::itemsOf(Menu menu) const {
    switch (menu) {
        case Menu::file: return _model->fileMenuItems();
        case Menu::edit: return _model->editMenuItems();
        case Menu::view: return _model->viewMenuItems();
        case Menu::communication: return _model->commMenuItems();
        case Menu::help: return _model->helpMenuItems();
    }
    return _model->helpMenuItems();
}

QMenu* MenuBarWidget::showContextMenu(Menu menu) {
    QToolButton* title = titleButton(menu);
    if (!title || !title->isVisible()) return nullptr;
    if (_openMenu) _openMenu->close();
    auto* popup = new QMenu(this);
    popup->setObjectName(menuKey(menu) + QStringLiteral(".popup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFont(MenuBarWidgetDetail::menuFont());
    popup->setStyleSheet(QStringLiteral("QMenu { background: white; border: 1px solid #c8c8c8; min-width: 200px; }"
                                        "QMenu::item { padding: 2px 16px 2px 8px; min-height: 20px; }"
                                        "QMenu::item:selected { background: #e3eefa; color: black; }"
                                        "QMenu::item:disabled { color: #9e9e9e; }"
                                        "QMenu::icon { padding-left: 6px; }"
                                        "QMenu::separator { height: 1px; background: #e0e0e0; margin: 7px 0; }"));
    const QIcon checkIcon = MaterialIcon::icon(MaterialIcon::check, Qt::black);
    // The items are copied into the popup: it keeps what it was opened with.
    for (const CustomPopupMenuItem& item : itemsOf(menu)) {
        if (item.kind == CustomPopupMenuItem::Kind::divider) {
            popup->addSeparator();
            continue;
        }
        const QString keyLabel = CustomPopupMenuFunc::generateKeyLabel(item.shortcut);
        QAction* action = popup->addAction(keyLabel.isEmpty() ? item.label : item.label + QLatin1Char('\t') + keyLabel);
        action->setObjectName(item.key);
        action->setEnabled(item.isEnabled());
        if (item.kind == CustomPopupMenuItem::Kind::checked) {
            // A transparent mark keeps the label aligned when the state is off.
            action->setIcon(item.checked ? checkIcon : MaterialIcon::blank());
            action->setData(item.checked);
        } else {
            action->setIcon(item.icon);
        }
        ToolOperation operation = item.operation;
        const bool checkable = item.kind == CustomPopupMenuItem::Kind::checked;
        QPointer<QWidget> bar(this);
        connect(action, &QAction::triggered, popup, [bar, action, operation, checkable, checkIcon] {
            if (checkable) {
                // The mark flips at once; the rebuild after the state change follows.
                const bool now = !action->data().toBool();
                action->setData(now);
                action->setIcon(now ? checkIcon : MaterialIcon::blank());
            }
            ToolOperationRunner::run(bar, operation);
        });
    }
    _openMenu = popup;
    popup->popup(title->mapToGlobal(QPoint(0, title->height())));
    return popup;
}

}  // namespace app
