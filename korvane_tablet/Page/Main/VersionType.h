#pragma once

namespace app {

// The kind of a build; only official builds exist.
enum class VersionType { official };

}  // namespace app
