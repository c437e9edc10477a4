/*
 * Builds the input that a vertex table cell shows while its integer is being edited. Each call of
 * createWidget wires a fresh chain: a numeric model for look and limits, an input logic with the
 * value and the callbacks, a factory around that logic, and a row widget fed by factory and model.
 * Edits leave through the callbacks and are not written back to _value, so a widget created later
 * from the same cell starts from the original number again.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexEditorCell.h"

#include <memory>

#include <QHBoxLayout>
#include <QWidget>

#include "SettingItem/Logic/SimpleInputLogic.h"
#include "SettingItem/Logic/SimpleLogicFactory.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/SettingItemWidget.h"

namespace app {

namespace {

// Keeps the logic factory alive as long as the row widget that uses it.
class ReferenceVertexEditorHolder : public QWidget {
public:
    ReferenceVertexEditorHolder(std::shared_ptr<inputs::SimpleLogicFactory<inputs::SettingInt>> factory,
                                QWidget* parent)
        : QWidget(parent), _factory(std::move(factory)) {}
    inputs::SimpleLogicFactory<inputs::SettingInt>& factory() { return *_factory; }

private:
    // Shared ownership matters because the row is handed a plain reference, while the local
    // shared_ptr in createWidget ends when that function returns.
    std::shared_ptr<inputs::SimpleLogicFactory<inputs::SettingInt>> _factory;
};

}  // namespace

ReferenceVertexEditorCell::ReferenceVertexEditorCell(int value, int minimum, int maximum, double width,
                                                     std::function<void(int)> onChanged,
                                                     std::function<void(bool)> onFocusChanged)
    : _value(value), _minimum(minimum), _maximum(maximum), _width(width), _onChanged(std::move(onChanged)),
      _onFocusChanged(std::move(onFocusChanged)) {}

QWidget* ReferenceVertexEditorCell::createWidget(QWidget* parent) const {
    inputs::SettingNumericIntModel::Fields fields;
    fields.defaultValue = _value;
    fields.min = _minimum;
    fields.max = _maximum;
    fields.fractionDigits = 0;
    fields.step = 1;
    fields.commitOnRepeat = false;
    fields.upDownVisible = false;
    fields.offset = 0;
    fields.width = _width;
    fields.autofocus = true;
    auto model = std::make_shared<const inputs::SettingNumericIntModel>(std::move(fields));
    inputs::SimpleInputLogic<inputs::SettingInt>::Options options;
    options.onFocusChanged = _onFocusChanged;
    // The callback is copied into a local so that the lambda captures the copy and not this: the
    // widget can go on reporting after the cell object is gone. It is called without a check, so
    // it must not be empty.
    const auto onChanged = _onChanged;
    auto logic = std::make_shared<inputs::SimpleInputLogic<inputs::SettingInt>>(
        _value, [onChanged](const inputs::SettingInt& v) { onChanged(static_cast<int>(v)); }, options);
    auto factory = std::make_shared<inputs::SimpleLogicFactory<inputs::SettingInt>>(logic);
    auto* holder = new ReferenceVertexEditorHolder(factory, parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    inputs::SettingItemWidgetOptions widgetOptions;
    widgetOptions.showInputStatus = false;
    layout->addWidget(new inputs::SettingItemWidget(holder->factory(), model, widgetOptions, holder), 0, Qt::AlignCenter);
    return holder;
}

}  // namespace app
