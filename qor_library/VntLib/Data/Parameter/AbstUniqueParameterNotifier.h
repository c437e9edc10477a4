#pragma once

#include <charconv>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Common/ObservableValue.h"
#include "Common/Signal.h"
#include "VntLib/Data/Parameter/IParameterNotifier.h"
#include "VntLib/Data/Parameter/ParameterEntry.h"

namespace qor {

// Observable holder of one parameter set. Its own listeners hear of every new
// set of definitions and every stored value; `definitionsNotifier` holds the
// last definition list handed over and `lastEntry` the value stored last.
template <class T, class P, class E = ParameterEntry<T>>
class AbstUniqueParameterNotifier : public IParameterNotifier {
public:
    explicit AbstUniqueParameterNotifier(P parameter = P{})
        : _parameter(std::move(parameter)),
          _definitionsNotifier(std::make_shared<const std::vector<ParameterDefinition>>(_parameter.definitions())),
          _lastEntry(E{}) {}

    const P& parameter() const { return _parameter; }

    ObservableValue<ParameterDefinitionList>& definitionsNotifier() { return _definitionsNotifier; }
    const ObservableValue<ParameterDefinitionList>& definitionsNotifier() const { return _definitionsNotifier; }
    ObservableValue<E>& lastEntry() { return _lastEntry; }
    const ObservableValue<E>& lastEntry() const { return _lastEntry; }

    [[nodiscard]] Subscription listen(std::function<void()> listener) override {
        return _changed.listen(std::move(listener));
    }

    // The definitions notifier notifies only when it is handed a different list
    // object; the notifier's own listeners are always notified.
    void setDefinitions(ParameterDefinitionList definitions) {
        if (!definitions) definitions = std::make_shared<const std::vector<ParameterDefinition>>();
        _parameter.setDefinitions(*definitions);
        _definitionsNotifier.set(std::move(definitions));
        _changed.notify();
    }
    void setDefinitions(std::vector<ParameterDefinition> definitions) {
        setDefinitions(std::make_shared<const std::vector<ParameterDefinition>>(std::move(definitions)));
    }

    // Stores a value of a defined name, publishes it as the last entry and
    // notifies; a value of an undefined name is ignored silently.
    void setDetail(const ParameterDetail& detail) {
        if (!_parameter.setDetail(detail)) return;
        _lastEntry.publish(E{detail.name, _parameter.getValue(detail.name)});
        _changed.notify();
    }

    // Stores every entry whose name is defined and whose value converts; each
    // stored value notifies separately.
    void setDetailValues(const std::vector<ParameterEntry<T>>& entries) {
        for (const auto& entry : entries) {
            const auto definition = _parameter.getDefinition(entry.name);
            if (!definition) continue;
            std::optional<ParameterValue> value;
            if (entry.value) value = ParameterValue{*entry.value};
            auto text = definition->_getValueStr(value);
            if (!text) continue;
            setDetail(ParameterDetail{definition->name, std::move(*text)});
        }
    }

    // Holds the parameter set and its definition list again, as they were taken from parameter()
    // and definitionsNotifier(); the definitions notifier and the own listeners are told.
    void restore(P parameter, ParameterDefinitionList definitions) {
        _parameter = std::move(parameter);
        _definitionsNotifier.set(std::move(definitions));
        _changed.notify();
    }

    std::optional<ParameterDefinition> getDefinition(std::string_view name) const override {
        return _parameter.getDefinition(name);
    }
    std::vector<ParameterDetail> details() const override { return _parameter.details(); }
    std::vector<std::string> keys() const override { return _parameter.keys(); }

    // One name=value line per stored value whose typed value exists, in storage
    // order, each ended by the separator; integers in decimal, texts as they are.
    std::string serialize(std::string_view separator) const {
        std::string text;
        for (const auto& name : _parameter.keys()) {
            const auto value = _parameter.getValue(name);
            if (!value) continue;
            text += name;
            text += '=';
            text += plainText(*value);
            text += separator;
        }
        return text;
    }

private:
    static std::string plainText(std::int64_t value) { return std::to_string(value); }
    static std::string plainText(const ParameterValue& value) {
        if (const auto* number = std::get_if<std::int64_t>(&value)) return std::to_string(*number);
        if (const auto* string = std::get_if<std::string>(&value)) return *string;
        if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(value));
        return std::string(buffer, result.ptr);
    }

    P _parameter;
    ObservableValue<ParameterDefinitionList> _definitionsNotifier;
    ObservableValue<E> _lastEntry;
    Signal<> _changed;
};

}  // namespace qor
