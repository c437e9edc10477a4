#include "Page/Main/ContentView/MonitorMode/LogOutputDelegate.h"

#include <QPainter>

#include <algorithm>

#include "Page/Main/ContentView/MonitorMode/LogTableModel.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterItemWidget.h"

namespace app {

LogOutputDelegate::LogOutputDelegate(const LogTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), _model(model) {}

void LogOutputDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const auto& columns = _model.columns();
    if (index.column() < 0 || index.column() >= static_cast<int>(columns.size()) ||
        columns[static_cast<std::size_t>(index.column())] != LogTableModel::Column::output) {
        return;
    }
    const int detection = index.data(LogTableModel::kDetectionRole).toInt();
    const int outputs = std::max(0, _model.maxOutputs());
    const auto& auxiliary = _model.auxiliaryOutputs();
    const int count = outputs + static_cast<int>(auxiliary.size());
    if (count == 0) return;
    constexpr double kIcon = 19.0;
    constexpr double kSpacing = 0.5;
    const QRectF cell = QRectF(option.rect).adjusted(4, 0, -4, 0);
    const double natural = count * kIcon + (count - 1) * kSpacing;
    const double scale = std::min(1.0, cell.width() / natural);
    const double size = kIcon * scale;
    double x = cell.left();
    const double y = cell.center().y() - size / 2;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const auto lamp = [&](const QColor& colour, bool on) {
        painter->setBrush(on ? colour : QColor(0xBD, 0xBD, 0xBD));
        painter->drawEllipse(QRectF(x + size * 0.1, y + size * 0.1, size * 0.8, size * 0.8));
        x += size + kSpacing * scale;
    };
    for (int k = 1; k <= outputs; ++k) {
        lamp(RegionParameterItemWidget::regionColor(k - 1, outputs), (detection >> (k - 1)) & 1);
    }
    for (std::size_t i = 0; i < auxiliary.size(); ++i) {
        const QColor colour = auxiliary[i] == "Reference" ? QColor(0x4C, 0xAF, 0x50) : QColor(0x44, 0x8A, 0xFF);
        lamp(colour, (detection >> (15 - static_cast<int>(i))) & 1);
    }
    painter->restore();
}

}  // namespace app
