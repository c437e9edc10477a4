/*
 * Gives bounds-checked access to the cells of one table row: a negative or too large column throws
 * before the vector is indexed or changed.
 */
#include "Page/Main/ContentView/DataTable/RowElement.h"

#include <stdexcept>

namespace app {

const CellElement& RowElement::cell(int column) const {
    if (column < 0 || column >= cellCount()) throw std::out_of_range(indexError);
    return _cells[static_cast<std::size_t>(column)];
}

void RowElement::setCell(int column, CellElement cell) {
    if (column < 0 || column >= cellCount()) throw std::out_of_range(indexError);
    _cells[static_cast<std::size_t>(column)] = std::move(cell);
}

}  // namespace app
