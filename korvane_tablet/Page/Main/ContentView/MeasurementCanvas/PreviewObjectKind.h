#pragma once

namespace app {

// What an area preview shows: the laser-off text, the edited regions or the reference area.
enum class PreviewObjectKind { text, region, reference };

}  // namespace app
