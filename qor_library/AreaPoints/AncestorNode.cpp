/*
 * Formats a node as diagnostic text; without vertices the text ends after the colon.
 */
#include "AreaPoints/AncestorNode.h"

namespace qor {

std::string AncestorNode::toString() const {
    std::string text = "RegionType." + std::string(regionTypeName(type)) + " : ";
    if (!vertices.empty()) text += std::to_string(vertices.front().y);
    return text;
}

}  // namespace qor
