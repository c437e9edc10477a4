#pragma once

namespace app {

enum class PlomWriteResult { success, failed, unselected };

}  // namespace app
