#pragma once

namespace qor {

// Outcome of choosing and reading a project file. The layout and checksum check of
// the file text gives failedToRead (not a project file), checksumError or
// successToRead; selected and unselected belong to the file choice.
enum class PlomReadResult { selected, unselected, successToRead, failedToRead, checksumError };

}  // namespace qor
