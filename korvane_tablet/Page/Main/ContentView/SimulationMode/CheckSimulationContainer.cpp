/*
 * Builds a titled check box with an optional body below it and passes the user's clicks to a
 * replaceable action. Having an action is also what makes the box usable, so each change of it
 * goes through applyEnabled().
 */
#include "Page/Main/ContentView/SimulationMode/CheckSimulationContainer.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace app {

CheckSimulationContainer::CheckSimulationContainer(const QString& title, const QString& checkKey, QWidget* parent)
    : QWidget(parent) {
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(16, 16, 16, 16);
    _column->setSpacing(8);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    _check = new QCheckBox(this);
    _check->setObjectName(checkKey);
    _title = new QLabel(title, this);
    QFont font = _title->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    _title->setFont(font);
    row->addWidget(_check);
    row->addWidget(_title);
    row->addStretch(1);
    _column->addLayout(row);
    // clicked, unlike toggled, is not emitted by setChecked(), so showing a state from outside
    // does not call the action back.
    connect(_check, &QCheckBox::clicked, this, [this](bool checked) {
        if (_action) _action(checked);
    });
    applyEnabled();
}

void CheckSimulationContainer::setChangeAction(std::function<void(bool)> action) {
    _action = std::move(action);
    applyEnabled();
}

void CheckSimulationContainer::setChecked(bool checked) {
    if (_check->isChecked() != checked) _check->setChecked(checked);
}

// Appends to the column and makes the body a child of this widget. It is meant for one call, as a
// second would add another divider and body below the first.
void CheckSimulationContainer::setBody(QWidget* body) {
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #9E9E9E;"));
    _column->addWidget(divider);
    _column->addWidget(body);
}

void CheckSimulationContainer::applyEnabled() {
    // An empty function, such as one set from nullptr, counts as false.
    const bool enabled = static_cast<bool>(_action);
    _check->setEnabled(enabled);
    _title->setStyleSheet(enabled ? QStringLiteral("color: black;") : QStringLiteral("color: #9E9E9E;"));
}

}  // namespace app
