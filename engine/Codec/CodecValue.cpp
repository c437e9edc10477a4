/*
 * Names the held alternative by its variant index, so the cases must follow the order of the
 * variant's types.
 */
#include "Codec/CodecValue.h"

namespace engine {

const char* CodecValue::typeName() const {
    switch (_value.index()) {
        case 0: return "null";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "string";
        default: return "list";
    }
}

}  // namespace engine
