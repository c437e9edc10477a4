#pragma once

namespace inputs {

// Where the label of a CustomIconButton stands.
enum class LabelDirection { bottom, right };

}  // namespace inputs
