/*
 * Supplies the defaults for a cell: no widget and nothing painted.
 */
#include "Page/Main/ContentView/DataTable/DataTableCellElement.h"

namespace app {

QWidget* DataTableCellElement::createWidget(QWidget*) const { return nullptr; }

void DataTableCellElement::paint(QPainter&, const QRectF&) const {}

}  // namespace app
