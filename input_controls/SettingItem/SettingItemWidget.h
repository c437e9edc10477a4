#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "SettingItem/Logic/InputLogicFactory.h"
#include "SettingItem/Model/SettingItemModelBase.h"

class QLabel;

namespace inputs {

class InputStatusIndicator;
class SettingInputElement;

struct SettingItemWidgetOptions {
    bool grayOutLabel = true;
    bool showInputStatus = true;
};

// One setting row: status mark, "label : ", the input, " unit", on one line
// that scrolls horizontally when too narrow. The row asks its factory for the
// logic once; it rebuilds (logic update, value, enabled look) whenever the logic
// reports a change or its enabled flag changes.
class SettingItemWidget : public QWidget {
    Q_OBJECT
public:
    using Options = SettingItemWidgetOptions;

    SettingItemWidget(InputLogicFactory& factory, std::shared_ptr<const SettingItemModelBase> model,
                      Options options = {}, QWidget* parent = nullptr);
    SettingItemWidget(InputLogicFactory& factory, std::shared_ptr<const SettingItemModelBase> model,
                      QWidget* parent)
        : SettingItemWidget(factory, std::move(model), Options{}, parent) {}

    // The element's build: update the logic, then show its value and state.
    void rebuild();

    const std::shared_ptr<InputLogicBase>& logic() const { return _logic; }
    const std::shared_ptr<InputStatusValue>& status() const { return _status; }
    SettingInputElement* element() const { return _element; }
    QLabel* labelText() const { return _label; }
    QLabel* unitText() const { return _unit; }
    InputStatusIndicator* indicator() const { return _indicator; }

private:
    std::shared_ptr<const SettingItemModelBase> _model;
    Options _options;
    std::shared_ptr<InputStatusValue> _status = std::make_shared<InputStatusValue>(InputStatus::normal);
    std::shared_ptr<InputLogicBase> _logic;
    InputStatusIndicator* _indicator = nullptr;
    QLabel* _label = nullptr;
    QLabel* _unit = nullptr;
    SettingInputElement* _element = nullptr;
    bool _rebuilding = false;
    bool _rebuildAgain = false;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace inputs
