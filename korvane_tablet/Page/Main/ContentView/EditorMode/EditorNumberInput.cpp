/*
 * Builds one numeric settings row from a Spec and reports edits as double. The constructor picks
 * an integer or a floating-point model by fractionDigits, and build wires model, logic and factory
 * to the row widget. The factory is kept in a member for the row's use.
 */
#include "Page/Main/ContentView/EditorMode/EditorNumberInput.h"

#include <QHBoxLayout>

#include "SettingItem/Logic/SimpleInputLogic.h"
#include "SettingItem/Logic/SimpleLogicFactory.h"
#include "SettingItem/Model/SettingNumericDoubleModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/SettingItemWidget.h"

namespace app {

namespace EditorNumberInputDetail {

// Returns the factory as shared_ptr<void> so that one member can hold it for either T; the pointer
// still deletes it with its real type.
template <class Model, class T>
std::shared_ptr<void> build(const EditorNumberInput::Spec& spec, std::function<void(double)> onChanged,
                            QWidget* holder, QHBoxLayout* layout) {
    typename Model::Fields fields;
    fields.label = spec.label;
    fields.unit = spec.unit;
    fields.isLabelVisible = !spec.label.isEmpty();
    fields.defaultValue = static_cast<T>(spec.value);
    fields.min = static_cast<T>(spec.minimum);
    fields.max = static_cast<T>(spec.maximum);
    fields.step = static_cast<T>(spec.step);
    fields.fractionDigits = spec.fractionDigits;
    fields.upDownVisible = spec.upDownVisible;
    fields.width = spec.width;
    auto model = std::make_shared<const Model>(std::move(fields));
    typename inputs::SimpleInputLogic<T>::Options options;
    options.enabled = spec.enabled;
    const T shown = static_cast<T>(spec.value);
    auto logic = std::make_shared<inputs::SimpleInputLogic<T>>(
        shown,
        [onChanged, shown](const T& v) {
            // A commit equal to the value the row was built with is dropped: with 10 shown,
            // committing 10 calls nothing and 12 calls onChanged(12.0).
            if (v != shown && onChanged) onChanged(static_cast<double>(v));
        },
        options);
    auto factory = std::make_shared<inputs::SimpleLogicFactory<T>>(logic);
    inputs::SettingItemWidgetOptions widgetOptions;
    widgetOptions.showInputStatus = false;
    // The row receives the factory by reference, so the caller has to hold the returned pointer
    // while the row is in use.
    auto* row = new inputs::SettingItemWidget(*factory, model, widgetOptions, holder);
    row->setObjectName(spec.key);
    layout->addWidget(row);
    return factory;
}

}  // namespace EditorNumberInputDetail

EditorNumberInput::EditorNumberInput(const Spec& spec, std::function<void(double)> onChanged, QWidget* parent)
    : QWidget(parent) {
    // Fixed vertically, so a layout with spare height does not stretch the row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Zero digits selects the integer model; 1 or more selects the double one.
    if (spec.fractionDigits == 0) {
        _factory = EditorNumberInputDetail::build<inputs::SettingNumericIntModel, inputs::SettingInt>(
            spec, std::move(onChanged), this, layout);
    } else {
        _factory = EditorNumberInputDetail::build<inputs::SettingNumericDoubleModel, double>(spec, std::move(onChanged),
                                                                                             this, layout);
    }
}

}  // namespace app
