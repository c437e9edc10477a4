/*
 * Adapts an integer or real-number logic to SettingNumericUpDown, which works in double. Both
 * constructors go through bindingOf(), which copies the model's limits and display options into a
 * NumericBinding and wraps the logic in callbacks, so the control needs no knowledge of the value
 * type. place() then creates the control from that binding.
 */
#include "SettingItem/SettingNumeric.h"

#include <QHBoxLayout>

#include "Common/Rounding.h"
#include "SettingItem/Logic/SimpleInputLogic.h"

namespace inputs {

namespace {

template <class T>
NumericBinding bindingOf(const std::shared_ptr<BaseInputLogic<T>>& logic,
                         const std::shared_ptr<const SettingNumericModel<T>>& model) {
    NumericBinding b;
    b.min = static_cast<double>(model->min);
    b.max = static_cast<double>(model->max);
    b.step = static_cast<double>(model->step);
    b.offset = static_cast<double>(model->offset);
    b.defaultValue = static_cast<double>(model->defaultValue);
    b.fractionDigits = model->fractionDigits;
    b.commitOnRepeat = model->commitOnRepeat;
    b.upDownVisible = model->upDownVisible;
    b.autofocus = model->autofocus;
    b.width = model->width;
    b.padding = model->padding;
    b.enabled = logic->enabled();
    // The callbacks hold the logic weakly, so the control does not extend its life. The element's
    // _logic is released before its child control is deleted, so a late call may find the logic
    // gone: reading then gives 0 and a commit does nothing.
    std::weak_ptr<BaseInputLogic<T>> weak = logic;
    b.currentValue = [weak] {
        auto l = weak.lock();
        return l ? static_cast<double>(l->currentValue()) : 0.0;
    };
    b.commit = [weak](double value) {
        auto l = weak.lock();
        if (!l) return;
        if constexpr (std::is_same_v<T, SettingInt>) {
            // Rounded rather than cast, as a plain conversion would cut 2.9 down to 2.
            l->setCurrentValue(qor::roundHalfAway(value));
        } else {
            l->setCurrentValue(value);
        }
    };
    // Only a SimpleInputLogic is told about the focus; otherwise the callback stays unset and the
    // control skips it.
    if (std::dynamic_pointer_cast<SimpleInputLogic<T>>(logic)) {
        b.onFocusChanged = [weak](bool hasFocus) {
            if (auto simple = std::dynamic_pointer_cast<SimpleInputLogic<T>>(weak.lock())) simple->focusChanged(hasFocus);
        };
    }
    return b;
}

}  // namespace

SettingNumeric::SettingNumeric(std::shared_ptr<BaseInputLogic<SettingInt>> logic,
                               std::shared_ptr<const SettingNumericModel<SettingInt>> model, QWidget* parent)
    : SettingInputElement(parent), _logic(logic), _model(model) {
    place(bindingOf(logic, model));
}

SettingNumeric::SettingNumeric(std::shared_ptr<BaseInputLogic<double>> logic,
                               std::shared_ptr<const SettingNumericModel<double>> model, QWidget* parent)
    : SettingInputElement(parent), _logic(logic), _model(model) {
    place(bindingOf(logic, model));
}

void SettingNumeric::place(NumericBinding binding) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _upDown = new SettingNumericUpDown(std::move(binding), this);
    layout->addWidget(_upDown);
}

}  // namespace inputs
