/*
 * Builds an input element that holds only a fixed text label, with no model, logic or value behind
 * it.
 */
#include "SettingItem/NotSetElement.h"

#include <QHBoxLayout>
#include <QLabel>

namespace inputs {

NotSetElement::NotSetElement(QWidget* parent) : SettingInputElement(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QStringLiteral("NOT SET"), this);
    text->setObjectName(QStringLiteral("notSet"));
    layout->addWidget(text);
}

}  // namespace inputs
