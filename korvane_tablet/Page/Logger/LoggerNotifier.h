#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <functional>

#include "Common/Signal.h"
#include "Page/Logger/LoggingState.h"

namespace app {

// The observable recording state that the bars, the menus and the root read.
// Every setter stores and tells the listeners, without comparing first.
class LoggerNotifier {
public:
    LoggingState state() const { return _state; }
    void setState(LoggingState state) {
        _state = state;
        _changed.notify();
    }
    // Recording or about to: the bars show "REC" and the stop action.
    bool isRecording() const { return _state != LoggingState::stopped; }

    // Local start of the recording; not changed at a split.
    const QDateTime& startTime() const { return _startTime; }
    void setStartTime(QDateTime time) {
        _startTime = std::move(time);
        _changed.notify();
    }

    // Full path of the file being written.
    const QString& filePath() const { return _filePath; }
    void setFilePath(QString path) {
        _filePath = std::move(path);
        _changed.notify();
    }

    // 1 at the start, plus 1 per split.
    int numberOfLogFiles() const { return _numberOfLogFiles; }
    void setNumberOfLogFiles(int count) {
        _numberOfLogFiles = count;
        _changed.notify();
    }

    // Scans of the recording left out of its files because the disk was behind.
    qint64 recordsLeftOut() const { return _recordsLeftOut; }
    void setRecordsLeftOut(qint64 count) {
        _recordsLeftOut = count;
        _changed.notify();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    LoggingState _state = LoggingState::stopped;
    QDateTime _startTime{QDate(2023, 1, 1), QTime(0, 0)};
    QString _filePath;
    int _numberOfLogFiles = 0;
    qint64 _recordsLeftOut = 0;
    qor::Signal<> _changed;
};

}  // namespace app
