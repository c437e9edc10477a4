#pragma once

#include <QScrollArea>

namespace qor {
class SensorInformationNotifier;
}

namespace app {

class LogExtractor;
class LogFileSelector;
class LogPlayController;
class LogPlaySlider;
class LogPlayerNotifier;
class LogTable;

// The scan-log player panel: file selector, record slider, control buttons and
// the log table, each refreshed from the player. 350 pixels wide; scrolls
// vertically below 400 pixels of height.
class LogPlayerWidget : public QScrollArea {
public:
    LogPlayerWidget(LogPlayerNotifier& player, LogExtractor& extractor, qor::SensorInformationNotifier& information,
                    QWidget* parent = nullptr);

    LogFileSelector* selector() const { return _selector; }
    LogPlaySlider* slider() const { return _slider; }
    LogPlayController* controller() const { return _controller; }
    LogTable* table() const { return _table; }

private:
    LogFileSelector* _selector;
    LogPlaySlider* _slider;
    LogPlayController* _controller;
    LogTable* _table;
};

}  // namespace app
