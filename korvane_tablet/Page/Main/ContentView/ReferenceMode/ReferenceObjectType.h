#pragma once

namespace app {

// What one reference undo entry holds; a whole layer is the only kind.
enum class ReferenceObjectType { layer };

}  // namespace app
