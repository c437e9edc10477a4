#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "Page/Main/ContentView/DataTable/DataTableCellElement.h"

namespace app {

// One row of a data table: one cell per data column and the text of its label column.
class RowElement {
public:
    static constexpr const char* indexError = "The index is over the array size, which is defined in RowElement.";

    RowElement() = default;
    RowElement(std::vector<CellElement> cells, QString label) : _cells(std::move(cells)), _label(std::move(label)) {}

    const std::vector<CellElement>& cells() const { return _cells; }
    const QString& label() const { return _label; }
    int cellCount() const { return static_cast<int>(_cells.size()); }

    // Throw std::out_of_range with indexError for a column that is not a cell of the row.
    const CellElement& cell(int column) const;
    void setCell(int column, CellElement cell);

    // Same label and the very same cell elements.
    friend bool operator==(const RowElement&, const RowElement&) = default;

private:
    std::vector<CellElement> _cells;
    QString _label;
};

}  // namespace app
