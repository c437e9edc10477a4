#pragma once

namespace app {

// Display state of one editable item. Its colour: EditStatusExt::color.
enum class EditStatus { edited, normal, error };

}  // namespace app
