/*
 * Connects a combo box to the logic of an integer setting. The constructor fills the box from the
 * model and calls refresh, which copies the value and the usable state from the logic to the box.
 * A user's pick travels the other way, through the activated handler to setCurrentValue. Nothing
 * here listens to the logic, so refresh has to be called again after it changes. Both pointers are
 * used at once and must not be null.
 */
#include "SettingItem/SettingDropdown.h"

#include <QHBoxLayout>

#include "SettingItem/DropdownBox.h"

namespace inputs {

namespace {

QString sheet(bool usable) {
    QString s = QStringLiteral(
        "QComboBox { border: none; border-bottom: 1px solid #9E9E9E; padding: 2px 4px; background: transparent;"
        " color: black; min-height: 30px; }"
        "QComboBox:disabled { color: #9E9E9E; border-bottom: 1px dotted #BDBDBD; }"
        "QComboBox:focus { border-bottom: 2px solid #009688; }");
    // A box that cannot be used loses its arrow, so it reads as plain text.
    if (!usable) {
        s += QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"
                            "QComboBox::down-arrow { image: none; width: 0px; }");
    }
    return s;
}

}  // namespace

SettingDropdown::SettingDropdown(std::shared_ptr<BaseInputLogic<SettingInt>> logic,
                                 std::shared_ptr<const SettingDropdownModel> model, QWidget* parent)
    : SettingInputElement(parent), _logic(std::move(logic)), _model(std::move(model)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _box = new DropdownBox(this);
    _box->setObjectName(QStringLiteral("dropdown"));
    _box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    _box->setMaximumWidth(360);
    QFont font = _box->font();
    font.setPixelSize(15);
    _box->setFont(font);
    for (const auto& item : _model->items) {
        _box->addItem(QStringLiteral(" ") + item.label + QStringLiteral(" "), QVariant::fromValue<qlonglong>(item.value));
    }
    // QComboBox emits activated only for a choice by the user, so setCurrentIndex in refresh does
    // not commit a value back. Picking the entry already shown also emits it and commits that
    // value again.
    connect(_box, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= static_cast<int>(_model->items.size())) return;
        if (!_logic->enabled()->value() || _logic->isReadOnly()) {
            // The box already shows the refused pick, so refresh puts the logic's value back.
            refresh();
            return;
        }
        _logic->setCurrentValue(_model->items[static_cast<std::size_t>(index)].value);
    });
    layout->addWidget(_box);
    refresh();
}

void SettingDropdown::refresh() {
    const bool enabled = _logic->enabled()->value();
    const bool usable = enabled && !_logic->isReadOnly();
    const SettingInt current = _logic->currentValue();
    // Stays -1, which shows no selection, when no entry has the current value, such as 3 among 1,
    // 2 and 4. With duplicate values the first entry wins.
    int selected = -1;
    for (std::size_t i = 0; i < _model->items.size(); ++i) {
        if (_model->items[i].value == current) {
            selected = static_cast<int>(i);
            break;
        }
    }
    _box->setCurrentIndex(selected);
    _box->setEnabled(enabled);
    // A read-only box stays enabled but is locked, while a disabled one is both disabled and
    // locked.
    _box->setLocked(!usable);
    _box->setStyleSheet(sheet(usable));
}

}  // namespace inputs
