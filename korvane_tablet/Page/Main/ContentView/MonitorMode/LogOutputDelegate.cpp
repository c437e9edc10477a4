/*
 * Paints a row of small state icons over the output column of the log table, after the standard
 * item painting. The detection word comes from the cell's kDetectionRole data, while the number
 * and colours of the icons come from the table model, which must outlive the delegate. Other
 * columns keep their standard look.
 */
#include "Page/Main/ContentView/MonitorMode/LogOutputDelegate.h"

#include <QPainter>

#include <algorithm>

#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"
#include "Page/Main/ContentView/MonitorMode/LogTableModel.h"

namespace app {

LogOutputDelegate::LogOutputDelegate(const LogTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), _model(model) {}

void LogOutputDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const auto& columns = _model.columns();
    // The column is looked up by its kind rather than by a fixed position, so the icons follow the
    // output column wherever the model puts it.
    if (index.column() < 0 || index.column() >= static_cast<int>(columns.size()) ||
        columns[static_cast<std::size_t>(index.column())] != LogTableModel::Column::output) {
        return;
    }
    const int detection = index.data(LogTableModel::kDetectionRole).toInt();
    // As many icons as the panel shows: a detection word has 16 bits for each kind.
    constexpr int kMaxShownBits = 16;
    const int maxOutputs = _model.maxOutputs();
    const int outputs = std::clamp(maxOutputs, 0, kMaxShownBits);
    const auto& auxiliary = _model.auxiliaryOutputs();
    const int auxiliaryCount = std::min(static_cast<int>(auxiliary.size()), kMaxShownBits);
    const int count = outputs + auxiliaryCount;
    // With no icons the natural width below would come out as -0.5, so this returns before
    // dividing by it.
    if (count == 0) return;
    constexpr double kIcon = 19.0;
    constexpr double kSpacing = 0.5;
    const QRectF cell = QRectF(option.rect).adjusted(4, 0, -4, 0);
    // Width at full size, with one gap fewer than icons: 4 icons need 4 * 19 + 3 * 0.5 = 77.5. A
    // cell 62 wide then gives a scale of 0.8 and icons of 15.2; a wider cell leaves them at 19.
    const double natural = count * kIcon + (count - 1) * kSpacing;
    const double scale = std::min(1.0, cell.width() / natural);
    const double size = kIcon * scale;
    double x = cell.left();
    const double y = cell.center().y() - size / 2;

    painter->save();
    // The monitor panel's icons in its order: output `outputs` at the left, output 1 at
    // the right end of the area outputs, then the auxiliary outputs in list order.
    const auto icon = [&](const QColor& fill) {
        BorderedNumberIcon::paint(*painter, QRectF(x + 0.5, y + 0.5, size - 1, size - 1), fill, std::nullopt);
        x += size + kSpacing * scale;
    };
    for (int k = outputs; k >= 1; --k) {
        // Output k is bit k - 1, so with 3 outputs the word 0b101 draws on, off, on for outputs 3,
        // 2, 1.
        const bool on = ((detection >> (k - 1)) & 1) != 0;
        icon(on ? DetectIOColors::areaOutput(k, maxOutputs) : DetectIOColors::off());
    }
    for (int i = 0; i < auxiliaryCount; ++i) {
        // Auxiliary outputs count down from the top of the 16 bits: the first in the list is bit
        // 15, the second bit 14.
        const bool on = ((detection >> (15 - i)) & 1) != 0;
        icon(on ? DetectIOColors::auxiliary(auxiliary[static_cast<std::size_t>(i)]) : DetectIOColors::off());
    }
    painter->restore();
}

}  // namespace app
