/*
 * Connects one settings row to the page state, which stays the owner of the value; _current is
 * only a copy for the row. A committed value goes through setCurrentValue() to the page, and a
 * notification from the page is passed on by notifyChanged(). update() is the step that copies the
 * edit value into _current and sets the enabled flag and the status.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "Page/Main/ContentView/ParameterMode/ParameterPageNotifier.h"
#include "SettingItem/Logic/BaseInputLogic.h"

namespace app {

// The logic of one row of the sensor-parameter page (T: integer or text): it
// shows the page state's edit value and status, is enabled from the model's
// value-changed processes (on the edit value of "meas_mode"), and hands every
// committed value back to the page state.
template <class T>
class ParameterInputLogic : public inputs::BaseInputLogic<T> {
public:
    // The base class is built first and takes over the model, so the default is read through
    // this->model(); the parameter has been moved from by then.
    ParameterInputLogic(ParameterPageNotifier& page, std::shared_ptr<const inputs::SettingItemModel<T>> model,
                        std::shared_ptr<inputs::InputStatusValue> status)
        : inputs::BaseInputLogic<T>(std::move(model), std::move(status)), _page(page),
          _current(this->model().defaultValue),
          _subscription(page.listen([this] { this->notifyChanged(); })) {}

    bool isReadOnly() const override { return false; }

    void update(QWidget* context) override {
        (void)context;
        const std::string id = this->model().id.toStdString();
        const auto status = _page.editStatus(id);
        const auto value = valueOf(_page.editValue(id));
        // A parameter the page does not hold, or one whose value is of a type this row cannot
        // show, leaves the row disabled on its default. The status keeps its last setting in that
        // case.
        if (!status || !value) {
            _current = this->model().defaultValue;
            this->enabled()->set(false);
            return;
        }
        _current = *value;
        bool enabled = true;
        if (this->model().valueChangedProcesses) {
            for (const auto& process : *this->model().valueChangedProcesses) {
                const auto key = valueOf(_page.editValue(process.key.toStdString()));
                // Each process whose key has a usable value overwrites the result, so the last
                // such process decides: false followed by true leaves the row enabled. A process
                // without a usable key value changes nothing.
                if (key && process.isEnabled) enabled = process.isEnabled(*key);
            }
        }
        this->enabled()->set(enabled);
        this->status()->set(*status == EditStatus::error    ? inputs::InputStatus::error
                            : *status == EditStatus::edited ? inputs::InputStatus::edited
                                                            : inputs::InputStatus::normal);
    }

    T currentValue() const override { return _current; }

    void setCurrentValue(T value) override {
        // An unchanged value is not sent, so committing it again does not touch the page. _current
        // is not set here either; it follows at the next update().
        if (value == _current) return;
        if constexpr (std::is_same_v<T, QString>) {
            _page.updateEditValue(this->model().id.toStdString(), qor::ParameterValue{value.toStdString()});
        } else {
            _page.updateEditValue(this->model().id.toStdString(), qor::ParameterValue{static_cast<std::int64_t>(value)});
        }
    }

private:
    // Converts only between matching kinds. An integer row also takes a flag as 1 or 0, while a
    // real number, or text for an integer row, gives nothing and so disables the row in update().
    static std::optional<T> valueOf(const std::optional<qor::ParameterValue>& value) {
        if (!value) return std::nullopt;
        if constexpr (std::is_same_v<T, QString>) {
            if (const auto* text = std::get_if<std::string>(&*value)) return QString::fromStdString(*text);
        } else {
            if (const auto* number = std::get_if<std::int64_t>(&*value)) return static_cast<T>(*number);
            if (const auto* flag = std::get_if<bool>(&*value)) return static_cast<T>(*flag ? 1 : 0);
        }
        return std::nullopt;
    }

    ParameterPageNotifier& _page;
    T _current;
    qor::Subscription _subscription;
};

}  // namespace app
