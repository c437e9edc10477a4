/*
 * Presents the player's records as table cells without copying them: data() reads the record
 * straight from the player when the view asks. A refresh runs on each change of the player or of
 * the sensor information and compares the new layout with the one remembered in the members. A
 * different layout resets the model, while a mere move of the shown record repaints at most two
 * rows. The column list decides what each column index means for cells, headers and weights alike.
 */
#include "Page/Main/ContentView/MonitorMode/LogTableModel.h"

#include <QColor>

#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

LogTableModel::LogTableModel(LogPlayerNotifier& player, qor::SensorInformationNotifier& information, QObject* parent)
    : QAbstractTableModel(parent), _player(player), _information(information) {
    // The first refresh fills the columns before anything can ask for them; the subscriptions then
    // keep them current.
    refresh();
    _onPlayer = _player.listen([this] { refresh(); });
    _onInformation = _information.listen([this] { refresh(); });
}

// Works out the columns, the rows and the highlight, then picks the cheapest notification that
// covers the difference. Without sensor information the layer column is left out and the number of
// outputs counts as 0.
void LogTableModel::refresh() {
    const std::shared_ptr<const qor::VntInformation> info = _information.value();
    const bool multiLayer = info && info->supportsMultiLayer();
    const int maxOutputs = info ? info->maxOutputs() : 0;
    std::vector<std::string> auxiliary = info ? info->auxiliaryOutputs() : std::vector<std::string>{};
    // With no records loaded the output column is always shown. With records it needs at least one
    // output of either kind: 0 regular and 1 auxiliary output are enough, 0 and 0 are not.
    const bool showOutput = _player.data().isEmpty() || maxOutputs + static_cast<int>(auxiliary.size()) >= 1;
    std::vector<Column> columns{Column::timestamp, Column::area};
    if (multiLayer) columns.push_back(Column::layer);
    if (showOutput) columns.push_back(Column::output);

    // The address and the count stand for the loaded log, so no records are compared one by one.
    const void* records = _player.data().records().data();
    const int rows = _player.data().length();
    // Outside the ready state no row is highlighted, so the records passing by during playback
    // cause no repaints.
    const int highlighted = _player.state() == LogPlayerState::ready ? _player.currentIndex() : -1;
    if (columns != _columns || records != _records || rows != _rows || maxOutputs != _maxOutputs ||
        auxiliary != _auxiliary) {
        // The members may change only between the begin and end calls, because views drop their
        // indexes and read the model again on the reset.
        beginResetModel();
        _columns = std::move(columns);
        _records = records;
        _rows = rows;
        _maxOutputs = maxOutputs;
        _auxiliary = std::move(auxiliary);
        _highlighted = highlighted;
        endResetModel();
        return;
    }
    if (highlighted == _highlighted) return;
    const int old = _highlighted;
    _highlighted = highlighted;
    const int last = columnCount() - 1;
    // Moving from record 4 to record 5 repaints rows 4 and 5 only. The range checks skip the side
    // that is -1, as when playback starts or ends.
    if (old >= 0 && old < _rows) emit dataChanged(index(old, 0), index(old, last), {Qt::BackgroundRole});
    if (highlighted >= 0 && highlighted < _rows) {
        emit dataChanged(index(highlighted, 0), index(highlighted, last), {Qt::BackgroundRole});
    }
}

int LogTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : _rows; }

int LogTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_columns.size());
}

// The narrow columns weigh half as much as the others: with all four columns the weights are 10,
// 5, 5, 10.
std::vector<int> LogTableModel::weights() const {
    std::vector<int> out;
    for (Column c : _columns) out.push_back(c == Column::area || c == Column::layer ? 5 : 10);
    return out;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked against the player's data itself, since that is what the next line
    // indexes.
    if (!index.isValid() || index.row() >= _player.data().length()) return {};
    const qor::MeasurementData& scan = _player.data()[index.row()].measurementData;
    const Column column = _columns[static_cast<std::size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Column::timestamp: return QString::number(scan.timestamp);
        case Column::area: return QString::number(scan.areaNumber);
        // Layers are stored from 0 and shown from 1.
        case Column::layer: return QString::number(scan.layer + 1);
        case Column::output: return {};
        }
        return {};
    // The output cell has no display text; its detection value is available under this role
    // instead, whatever the column.
    case kDetectionRole: return scan.detection;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column == Column::output ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // An alpha of 51 out of 255 is 20 percent, so the cell contents stay readable.
        if (index.row() == _highlighted) return QColor(0x00, 0x96, 0x88, 51);
        return {};
    default: return {};
    }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // The texts are looked up on each call, so a header that is drawn again uses the translations
    // current at that time.
    const auto& texts = LocaleSettings::instance().currentTranslations().monitor().logPlayer().table();
    switch (_columns[static_cast<std::size_t>(section)]) {
    case Column::timestamp: return texts.timestamp();
    case Column::area: return texts.area();
    case Column::layer: return texts.layer();
    case Column::output: return texts.output();
    }
    return {};
}

}  // namespace app
