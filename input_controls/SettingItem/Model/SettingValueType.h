#pragma once

#include <cstdint>

#include <QString>

namespace inputs {

// Value types a setting can have; integers are 64-bit so that the widest
// settings (up to 999 999 999 999) fit.
using SettingInt = std::int64_t;

enum class SettingValueType { integer, real, text };

template <class T>
constexpr SettingValueType settingValueTypeOf();
template <>
constexpr SettingValueType settingValueTypeOf<SettingInt>() { return SettingValueType::integer; }
template <>
constexpr SettingValueType settingValueTypeOf<double>() { return SettingValueType::real; }
template <>
constexpr SettingValueType settingValueTypeOf<QString>() { return SettingValueType::text; }

}  // namespace inputs
