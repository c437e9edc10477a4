#pragma once

namespace inputs {

// Answer of the save confirmation.
enum class QuitDialogAnswer { save, close, cancel };

}  // namespace inputs
