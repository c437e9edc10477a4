#pragma once

#include <memory>

class QPainter;
class QRectF;
class QWidget;

namespace app {

// One ready-made cell of a data table row, built by the table's owner. A cell is either painted
// by its row (text) or brings its own widget (an inline editor, a value that refreshes itself).
// Cells are shared and never changed: a changed cell is a new element put in place of the old.
class DataTableCellElement {
public:
    virtual ~DataTableCellElement() = default;

    // A new widget showing the cell, or nullptr when the row paints the cell itself.
    virtual QWidget* createWidget(QWidget* parent) const;
    // Paints the cell into the rectangle (cells without a widget).
    virtual void paint(QPainter& painter, const QRectF& rect) const;
};

using CellElement = std::shared_ptr<const DataTableCellElement>;

}  // namespace app
