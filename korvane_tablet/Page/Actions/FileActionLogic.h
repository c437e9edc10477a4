#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include <QCoroTask>

namespace app {

class LocalDatabaseProvider;
class LogRecorder;
class LoggerNotifier;
class ProjectFileActions;

// The file operations of the menu bar, the tool bar and the record button: the
// recording start and stop here, the project operations in ProjectFileActions.
class FileActionLogic {
public:
    // Resumes a paused measurement before a recording: true when measurement runs
    // (or was not paused); false when it could not be resumed (the sensor has then
    // been disconnected).
    using ResumeMeasurement = std::function<QCoro::Task<bool>()>;

    FileActionLogic(LogRecorder& recorder, LoggerNotifier& notifier, LocalDatabaseProvider& preferences,
                    ResumeMeasurement resumeMeasurement);

    QCoro::Task<> startLogging(QPointer<QWidget> context);
    QCoro::Task<> stopLogging(QPointer<QWidget> context);

private:
    LogRecorder& _recorder;
    LoggerNotifier& _notifier;
    LocalDatabaseProvider& _preferences;
    ResumeMeasurement _resumeMeasurement;
};

}  // namespace app
