#pragma once

#include "Page/Main/VersionType.h"

namespace app {

// The build kind with its number (-1 for an official build).
struct VersionTypeInfo {
    VersionType type = VersionType::official;
    int number = -1;

    bool operator==(const VersionTypeInfo&) const = default;
};

}  // namespace app
