/*
 * Shows the records of the player in a table view and turns clicks and arrow keys into calls on
 * the player. Input is caught by an event filter on the view and its viewport, so the view's own
 * handling is bypassed where the player should act. The player answers through two subscriptions:
 * one switches the veil, the other scrolls to a row. Row contents and the highlight come from the
 * model, which listens to the player on its own; a model reset makes this widget share out the
 * columns and scroll again.
 */
#include "Page/Main/ContentView/MonitorMode/LogTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <numeric>

#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogJumpDialog.h"
#include "Page/Main/ContentView/MonitorMode/LogOutputDelegate.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogTableModel.h"
#include "Page/Main/UnhandledError.h"

namespace app {

namespace log_table_detail {

constexpr int kRowHeight = 38;

// Takes every pointer event while playback runs.
class Veil : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Accepting an event ends it here; an ignored one would be passed on to the parent widget.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

}  // namespace log_table_detail

LogTable::LogTable(LogPlayerNotifier& player, qor::SensorInformationNotifier& information, QWidget* parent)
    : QWidget(parent), _player(player) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _model = new LogTableModel(player, information, this);
    _view = new QTableView(this);
    _view->setObjectName(LogPlayerKey::table());
    _view->setModel(_model);
    _view->setItemDelegate(new LogOutputDelegate(*_model, _view));
    _view->verticalHeader()->hide();
    _view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _view->verticalHeader()->setDefaultSectionSize(log_table_detail::kRowHeight);
    // The minimum is set as well, so that a larger minimum from the platform style cannot override
    // the row height.
    _view->verticalHeader()->setMinimumSectionSize(log_table_detail::kRowHeight);
    _view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    _view->horizontalHeader()->setHighlightSections(false);
    _view->horizontalHeader()->setFixedHeight(log_table_detail::kRowHeight);
    _view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without a scroll bar the table still scrolls by wheel and through scrollToRow.
    _view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    _view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _view->setFocusPolicy(Qt::StrongFocus);
    _view->setContextMenuPolicy(Qt::PreventContextMenu);
    _view->setStyleSheet(QStringLiteral(
        "QTableView { border: none; border-top: 1px solid black; gridline-color: black; background: white; }"
        "QHeaderView::section { background: #EEEEEE; color: #212121; font-size: 12px; border: none;"
        " border-right: 1px solid black; border-bottom: 1px solid black; }"));
    _view->setFrameShape(QFrame::NoFrame);
    // Setting a style sheet replaces the earlier one, so the new rule is appended to the existing
    // text. The top border from the first rule stays in force because this one names only the
    // other three sides.
    _view->setStyleSheet(_view->styleSheet() +
                         QStringLiteral("QTableView { border-left: 1px solid black; border-right: 1px solid black;"
                                        " border-bottom: 1px solid black; }"));
    // Both objects need the filter: key presses go to the focused view, whereas mouse presses and
    // the resize of the visible area go to its viewport.
    _view->installEventFilter(this);
    _view->viewport()->installEventFilter(this);
    layout->addWidget(_view);

    // Being created after the view and a direct child of this widget, the veil can cover the whole
    // table, header included. Its geometry is set in resizeEvent.
    _veil = new log_table_detail::Veil(this);
    _veil->setObjectName(LogPlayerKey::tableVeil());
    _veil->setAttribute(Qt::WA_StyledBackground, true);
    _veil->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 26);"));
    _veil->hide();

    // A reset can change the number of columns and puts a different set of rows in place, so both
    // the widths and the scroll position are set anew.
    connect(_model, &QAbstractItemModel::modelReset, this, [this] {
        layoutColumns();
        scrollToRow(_player.currentIndex());
    });
    _onPlayer = _player.listen([this] { refresh(); });
    _onScroll = _player.listenTableScroll([this](int row) { scrollToRow(row); });
    layoutColumns();
    refresh();
}

// Runs on every change the player reports. The veil is raised when shown so that it lies above the
// view and receives the pointer events first.
void LogTable::refresh() {
    const bool playing = _player.state() == LogPlayerState::playing;
    _veil->setVisible(playing);
    if (playing) _veil->raise();
}

// A row outside the model is ignored, which covers an empty log, where the current index may be 0
// while there are no rows.
void LogTable::scrollToRow(int row) {
    if (row < 0 || row >= _model->rowCount()) return;
    _view->scrollTo(_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

// Divides the viewport width by the model's weights. Integer division rounds down, so the last
// column takes the remainder and no gap is left. With a width of 350 and weights 10, 5, 5, 10 the
// columns get 116, 58 and 58, and the last gets 350 - 232 = 118.
void LogTable::layoutColumns() {
    const std::vector<int> weights = _model->weights();
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    if (total == 0) return;
    const int width = _view->viewport()->width();
    int used = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const int w = i + 1 == weights.size() ? width - used : width * weights[i] / total;
        _view->setColumnWidth(static_cast<int>(i), w);
        used += w;
    }
}

// The veil is in no layout, so it has to be resized by hand to keep covering the table.
void LogTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _veil->setGeometry(rect());
    layoutColumns();
}

// Returning true consumes an event; returning false lets the view handle it. Records can be
// changed only in the ready state, so input is not acted on while a log is loading or playing.
bool LogTable::eventFilter(QObject* watched, QEvent* event) {
    const bool ready = _player.state() == LogPlayerState::ready;
    if (watched == _view && (event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!ready) return false;
        // Up and Down are consumed, so the view does not also move its own current cell or scroll.
        if (key->key() == Qt::Key_Up) {
            _player.toPrevious();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            _player.toNext();
            return true;
        }
        return false;
    }
    // The viewport takes its width after this widget's own resize: share the columns again then.
    if (watched == _view->viewport() && event->type() == QEvent::Resize) {
        layoutColumns();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == _view->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = _view->indexAt(mouse->position().toPoint());
        // Every press on the viewport is consumed below, so the focus is set explicitly; the arrow
        // keys then work after a click.
        _view->setFocus(Qt::MouseFocusReason);
        if (!ready || !index.isValid()) return true;
        if (mouse->button() == Qt::LeftButton) {
            // The clicked row is already visible, so the player is told not to scroll it to the
            // top, which would move the list under the pointer.
            _player.updateLog(index.row(), false);
        } else if (mouse->button() == Qt::RightButton) {
            // The dialog starts from the record currently shown, not from the row that was
            // right-clicked.
            UnhandledError::over(this).start(LogJumpDialog::showJumpDialog(QPointer<QWidget>(this), _player, _player.currentIndex()));
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace app
