/*
 * Mixes the state and the three distances into one hash, field by field, so the order of the
 * fields matters and ranges equal under operator== hash alike.
 */
#include "VntLib/Data/Reference/ReferenceRange.h"

namespace qor {

std::size_t ReferenceRange::hash() const {
    std::size_t seed = static_cast<std::size_t>(static_cast<int>(state));
    for (int field : {distance, min, max}) {
        seed ^= std::hash<int>{}(field) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}

}  // namespace qor
