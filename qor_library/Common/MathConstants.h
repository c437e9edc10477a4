/*
 * Circle constants in double precision, usable in constant expressions.
 */
#pragma once

#include <numbers>

namespace qor {

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace qor
