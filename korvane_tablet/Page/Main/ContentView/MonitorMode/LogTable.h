#pragma once

#include <QWidget>

#include "Common/Subscription.h"

class QTableView;

namespace qor {
class SensorInformationNotifier;
}

namespace app {

class LogPlayerNotifier;
class LogTableModel;

// The records of the loaded scan log, one row per record, the shown one
// highlighted. A click shows a record, the arrow keys step, a right-click opens
// the jump-to-timestamp dialog. While playing, a veil takes all pointer input.
class LogTable : public QWidget {
public:
    LogTable(LogPlayerNotifier& player, qor::SensorInformationNotifier& information, QWidget* parent = nullptr);

    QTableView* view() const { return _view; }
    LogTableModel* model() const { return _model; }
    QWidget* veil() const { return _veil; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void layoutColumns();
    void scrollToRow(int row);

    LogPlayerNotifier& _player;
    LogTableModel* _model;
    QTableView* _view;
    QWidget* _veil;
    qor::Subscription _onPlayer;
    qor::Subscription _onScroll;
};

}  // namespace app
