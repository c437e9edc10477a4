#pragma once

namespace app {

// What the primary button does to the vertices of a polygon on the area editor's canvas:
// point works on vertices in the ordinary way, remove also deletes them (tap and rubber band).
enum class PolygonEditMode { point, remove };

}  // namespace app
