#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "Common/Subscription.h"

namespace qor {
class SensorInformationNotifier;
}

namespace app {

class LogPlayerNotifier;

// One row per record of the loaded scan log: timestamp, area, layer (multi-layer
// sensors) and output (unless a loaded log's sensor has no outputs). Rows are
// produced only when the view asks for them.
class LogTableModel : public QAbstractTableModel {
public:
    enum class Column { timestamp, area, layer, output };
    static constexpr int kDetectionRole = Qt::UserRole + 1;

    LogTableModel(LogPlayerNotifier& player, qor::SensorInformationNotifier& information, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::vector<Column>& columns() const { return _columns; }
    // The flex weight of each column, in order.
    std::vector<int> weights() const;
    int maxOutputs() const { return _maxOutputs; }
    const std::vector<std::string>& auxiliaryOutputs() const { return _auxiliary; }

private:
    void refresh();

    LogPlayerNotifier& _player;
    qor::SensorInformationNotifier& _information;
    std::vector<Column> _columns;
    int _maxOutputs = 0;
    std::vector<std::string> _auxiliary;
    const void* _records = nullptr;
    int _rows = 0;
    int _highlighted = -1;
    qor::Subscription _onPlayer;
    qor::Subscription _onInformation;
};

}  // namespace app
