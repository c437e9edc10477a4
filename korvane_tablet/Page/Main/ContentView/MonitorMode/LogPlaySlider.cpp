/*
 * Shows the current record's log time and lets the user move through the log with a slider.
 * Control runs both ways: a player notification makes refresh() copy the player's state into the
 * widgets, and a slider change calls updateLog() on the player, which notifies back. The
 * _refreshing flag keeps the first direction from setting off the second.
 */
#include "Page/Main/ContentView/MonitorMode/LogPlaySlider.h"

#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"

namespace app {

LogPlaySlider::LogPlaySlider(LogPlayerNotifier& player, QWidget* parent) : QWidget(parent), _player(player) {
    setFixedHeight(50);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 2);
    column->setSpacing(0);
    _time = new QLabel(this);
    _time->setObjectName(LogPlayerKey::logTime());
    _time->setAlignment(Qt::AlignCenter);
    column->addWidget(_time);
    _slider = new QSlider(Qt::Horizontal, this);
    _slider->setObjectName(LogPlayerKey::slider());
    // Keys go on to the table: the arrow keys step through its rows.
    _slider->setFocusPolicy(Qt::NoFocus);
    column->addWidget(_slider);
    // This fires for changes made by code as well as by the user, hence the flag. Without a loaded
    // log, refresh() puts the slider back to the player's index.
    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        if (_refreshing) return;
        if (_player.isLoaded()) {
            _player.updateLog(value);
        } else {
            refresh();
        }
    });
    _onPlayer = _player.listen([this] { refresh(); });
    refresh();
}

QString LogPlaySlider::logTimeText(const qor::LocalDateTime& time) { return QString::fromStdString(time.format()); }

void LogPlaySlider::refresh() {
    // setRange() can clamp the value and setValue() can change it; both would emit valueChanged
    // and call updateLog() from inside a notification.
    _refreshing = true;
    const int count = _player.data().length();
    const int index = _player.currentIndex();
    // An empty log has index 0 and count 0, so the test fails and the zero text is shown instead
    // of reading a record that does not exist.
    _time->setText(index < count ? logTimeText(_player.data()[index].logTime) : noRecordText());
    // The range is set before the value, since the slider clamps a value to its present range.
    // With 200 records it is 0 to 199; an empty log gives 0 to 0.
    _slider->setRange(0, std::max(0, count - 1));
    _slider->setValue(index);
    const bool loaded = _player.isLoaded();
    _slider->setEnabled(loaded);
    // The player notifies on every change: the sheet is set (parsed, and the slider
    // polished again) only when it changes.
    const QString sheet =
        loaded ? QStringLiteral("QSlider::groove:horizontal { height: 4px; background: rgba(0,150,136,61); border-radius: 2px; }"
                                "QSlider::sub-page:horizontal { background: #009688; border-radius: 2px; }"
                                "QSlider::handle:horizontal { background: #009688; width: 14px; margin: -5px 0;"
                                " border-radius: 7px; }")
               : QStringLiteral("QSlider::groove:horizontal { height: 4px; background: #BDBDBD; border-radius: 2px; }"
                                "QSlider::sub-page:horizontal { background: #9E9E9E; border-radius: 2px; }"
                                "QSlider::handle:horizontal { background: #9E9E9E; width: 14px; margin: -5px 0;"
                                " border-radius: 7px; }");
    if (_slider->styleSheet() != sheet) _slider->setStyleSheet(sheet);
    _refreshing = false;
}

}  // namespace app
