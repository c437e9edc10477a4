#pragma once

namespace app {

// The tool of the reference page: select, drag and add vertices; draw lines; remove vertices.
enum class ReferenceEditMode { point, line, remove };

}  // namespace app
