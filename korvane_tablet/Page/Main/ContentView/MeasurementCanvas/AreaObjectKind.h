#pragma once

namespace app {

// The kinds of drawn objects of the area layer in the area and reference-area editors.
enum class AreaObjectKind {
    merge,
    region,
    deleteVertexArea,
    detachVertex,
    vertices,
    selectedVertex,
    teaching,
    teachingVertices,
    selectedAreaEdge,
    directionGuide,
    reference,
    lines,
    suggestVertex,
    drawLine,
};

}  // namespace app
