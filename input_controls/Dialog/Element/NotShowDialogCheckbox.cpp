/*
 * Keeps a checkbox and an observable optional bool in step in both directions: a toggle writes the
 * value, and a change of the value sets the box. The box sits in a frameless scroll area, so a
 * long label can be scrolled sideways.
 */
#include "Dialog/Element/NotShowDialogCheckbox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>

#include "i18n/LocaleSettings.h"

namespace inputs {

NotShowDialogCheckbox::NotShowDialogCheckbox(std::shared_ptr<Value> value, QWidget* parent)
    : QWidget(parent), _value(std::move(value)) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    _box = new QCheckBox(LocaleSettings::tr().element().notShowDialog());
    _box->setObjectName(QStringLiteral("notShowDialog"));
    QFont small = _box->font();
    small.setPixelSize(12);
    _box->setFont(small);
    _box->setChecked(_value->value().value_or(false));
    scroll->setWidget(_box);
    scroll->setFixedHeight(_box->sizeHint().height() + 4);
    outer->addWidget(scroll);

    connect(_box, &QCheckBox::toggled, this, [this](bool checked) { _value->set(checked); });
    _subscription = _value->listen([this] {
        const bool checked = _value->value().value_or(false);
        // An absent value over an unticked box stays absent. Over a ticked box, setChecked emits
        // toggled, and the handler above then stores false.
        if (_box->isChecked() != checked) _box->setChecked(checked);
    });
}

}  // namespace inputs
