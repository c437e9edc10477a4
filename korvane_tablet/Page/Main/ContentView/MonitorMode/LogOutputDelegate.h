#pragma once

#include <QStyledItemDelegate>

namespace app {

class LogTableModel;

// Draws a record's detection bits with the monitor panel's output icons: the area
// outputs from the highest down to output 1 at the right, in their region colours
// (grey when off), then the auxiliary outputs (blue, "Reference" green), side by
// side, scaled down to fit the cell.
class LogOutputDelegate : public QStyledItemDelegate {
public:
    LogOutputDelegate(const LogTableModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const LogTableModel& _model;
};

}  // namespace app
