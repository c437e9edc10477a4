#pragma once

namespace inputs {

// Icon in the title row of a message dialog.
enum class MessageIcon { information, error, warning };

}  // namespace inputs
