#pragma once

#include <cstddef>
#include <functional>

namespace app {

// A cell of a data table: row index and column index. Column -1 is the row label column; data
// columns count from 0.
struct CellPosition {
    int row = 0;
    int column = 0;

    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

}  // namespace app

template <>
struct std::hash<app::CellPosition> {
    std::size_t operator()(const app::CellPosition& p) const noexcept {
        const std::size_t r = std::hash<int>{}(p.row);
        return r ^ (std::hash<int>{}(p.column) + 0x9e3779b97f4a7c15ULL + (r << 6) + (r >> 2));
    }
};
