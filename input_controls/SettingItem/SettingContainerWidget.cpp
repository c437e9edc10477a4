#include "SettingItem/SettingContainerWidget.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "SettingItem/SettingItemWidget.h"

namespace inputs {

SettingContainerWidget::SettingContainerWidget(const SettingContainerModel& model, InputLogicFactory& factory,
                                               QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* title = new QLabel(model.title, this);
    title->setObjectName(QStringLiteral("containerTitle"));
    QFont f = title->font();
    f.setPixelSize(20);
    title->setFont(f);
    column->addWidget(title);

    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("containerDivider"));
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: #BDBDBD; border: none;"));
    column->addWidget(divider);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (const auto& item : model.items) {
        auto* row = new SettingItemWidget(factory, item, body);
        rows->addWidget(row);
        _rows.append(row);
    }
    scroll->setWidget(body);
    scroll->setMinimumHeight(body->sizeHint().height());
    column->addWidget(scroll);
}

}  // namespace inputs
