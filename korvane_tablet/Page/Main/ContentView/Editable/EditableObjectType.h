#pragma once

namespace app {

// Which of the three values of an editable value an accessor reads or writes.
enum class EditableObjectType { edit, original, def };

}  // namespace app
