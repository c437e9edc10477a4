/*
 * Lays out the frame shared by the option sections: heading, divider and indented rows.
 * Construction only stores the environment; build() does the rest by asking the subclass for its
 * title and rows.
 */
#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

OptionContainerWidget::OptionContainerWidget(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {}

// Calls pure virtual methods, so it cannot run from this class's constructor, where the subclass's
// overrides are not yet in effect.
void OptionContainerWidget::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(6);
    auto* heading = new QLabel(title(), this);
    heading->setObjectName(objectName() + QStringLiteral(".title"));
    QFont font = heading->font();
    font.setPointSize(20);
    heading->setFont(font);
    column->addWidget(heading);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(2);
    divider->setStyleSheet(QStringLiteral("background: #BDBDBD; border: none;"));
    column->addWidget(divider);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(24, 4, 0, 0);
    rows->setSpacing(2);
    for (QWidget* item : createItems()) {
        item->setParent(this);
        // Left alignment keeps each row at its own preferred width instead of stretching it across
        // the section.
        rows->addWidget(item, 0, Qt::AlignLeft);
    }
    column->addLayout(rows);
}

}  // namespace app
