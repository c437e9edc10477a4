#pragma once

#include <QWidget>

#include "Common/Subscription.h"
#include "File/LocalDateTime.h"

class QLabel;
class QSlider;

namespace app {

class LogPlayerNotifier;

// The log time of the shown record above a slider over the records.
class LogPlaySlider : public QWidget {
public:
    explicit LogPlaySlider(LogPlayerNotifier& player, QWidget* parent = nullptr);

    // "yyyy-MM-dd HH:mm:ss.SSS".
    static QString logTimeText(const qor::LocalDateTime& time);
    static QString noRecordText() { return QStringLiteral("0000-00-00 00:00:00.000"); }

    QLabel* timeLabel() const { return _time; }
    QSlider* slider() const { return _slider; }

private:
    void refresh();

    LogPlayerNotifier& _player;
    QLabel* _time;
    QSlider* _slider;
    bool _refreshing = false;
    qor::Subscription _onPlayer;
};

}  // namespace app
