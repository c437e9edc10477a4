#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>

namespace inputs {

// Enables an input from another parameter's value: while the parameter named
// by `key` has a value, the input is enabled exactly when isEnabled says so.
template <class T>
struct OnValueChangedProcess {
    QString key;
    std::function<bool(const T&)> isEnabled;

    // The enabled flag after applying `processes`: each entry whose parameter
    // has a value must allow the input; entries without a value leave
    // `enabled` as it was.
    static bool resolve(const std::vector<OnValueChangedProcess>& processes,
                        const std::function<std::optional<T>(const QString&)>& valueOf, bool enabled) {
        bool decided = false;
        bool result = true;
        for (const auto& process : processes) {
            const std::optional<T> value = valueOf(process.key);
            if (!value || !process.isEnabled) continue;
            decided = true;
            result = result && process.isEnabled(*value);
        }
        return decided ? result : enabled;
    }
};

}  // namespace inputs
