/*
 * Hands the fixed message to std::out_of_range, so what() returns it.
 */
#include "Common/IndexOutOfRangeError.h"

namespace qor {

IndexOutOfRangeError::IndexOutOfRangeError() : std::out_of_range(message) {}

}  // namespace qor
