#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <memory>

#include <QCoroTask>

#include "Isolate/IsolateCompletion.h"
#include "Page/Logger/LogRecorderSources.h"
#include "Page/Logger/Logger.h"
#include "Page/Logger/WriteResult.h"

namespace app {

class ILoggingSettingsDialog;
class KeepAwake;
class LocalDatabaseProvider;
class LoggerNotifier;

// The recording logic: starts a recording with its settings, turns each received
// scan into a record, splits the recording into a new file at every split
// interval, ends it at the maximum time, and stops it with the outcome shown to
// the user. Everything runs on the interface thread; only the file writing runs on
// the write worker.
class LogRecorder {
public:
    // How long the end of a recording waits for the disk before it shows its progress.
    static constexpr std::chrono::milliseconds kProgressDelay{400};
    // How long a start waits for the end of the recording before between two looks at the
    // disk; when no batch was written and no byte landed meanwhile, it gives up and says so.
    static constexpr std::chrono::milliseconds kPreviousEndBound{30000};

    LogRecorder(Logger& logger, LoggerNotifier& notifier, LocalDatabaseProvider& preferences,
                ILoggingSettingsDialog* settingsDialog, KeepAwake& keepAwake, LogRecorderSources sources);

    // Starts a recording into `folder` with the settings given (minutes; split -1:
    // no split). True when the first file and its writer are ready. While the end of the
    // recording before is still writing, the start waits for its files to be whole (not for
    // its messages to be answered) with its progress on screen, for as long as the disk
    // goes on writing.
    QCoro::Task<bool> start(QPointer<QWidget> context, QString label, QString folder, bool ignoreMaxTime,
                            int maxTime, int splitMinutes);

    // Once per scan published to the view; only the sensor's scans are recorded.
    QCoro::Task<> writeScanData(QPointer<QWidget> context);
    QCoro::Task<> write(QPointer<QWidget> context, QString record);
    QCoro::Task<> splitFile(QPointer<QWidget> context);

    // Ends the recording: writes what is buffered and waits until the disk has written
    // every scan taken, with a progress once the wait is not short. The progress leaves
    // the window free to work in; its Cancel takes back what the disk has not written
    // yet. Then ends the writer and tells the user the outcome, with the scans that are
    // not in each file. Nothing when no recording runs.
    QCoro::Task<> stop(QPointer<QWidget> context, WriteResult result = WriteResult::unknown);

    // The program ends: the recording (or the end of the one before, still writing) waits
    // for the disk at most the logger's leaving bound from now, then what is not written
    // is taken back and counted on screen. No recording starts after this.
    QCoro::Task<> leave(QPointer<QWidget> context);

    // An end of a recording is still under way.
    bool isEnding() const { return _stopped && !_stopped->value(); }
    void setPreviousEndBound(std::chrono::milliseconds bound) { _previousEndBound = bound; }
    QCoro::Task<bool> showSettingDialog();
    void closeSettingDialog();
    bool displayedSettingDialog() const;
    QCoro::Task<QString> showDirectoryDialog();

    const QString& header() const { return _header; }

private:
    // An error, or a notification, of one line and the lines `more` with a dialog key.
    static QCoro::Task<> showMessage(QPointer<QWidget> context, bool notification, QString line, QString key,
                                     QStringList more = {});
    QCoro::Task<> showStopDialog(QPointer<QWidget> context, bool moved, QStringList more);
    // `notWritten`: the disk failed or was full, rather than slow.
    QStringList leftOutLines(bool notWritten) const;
    // Until the files of the recording before are whole (true), or the disk has written
    // nothing of them for the bound (false).
    QCoro::Task<bool> waitForPreviousEnd(std::shared_ptr<IsolateCompletion> previous);
    // The logger's finish() with a progress dialog over `context` while it lasts.
    QCoro::Task<Logger::Finish> finishWithProgress(QPointer<QWidget> context, QString path);
    QString buildRecord(const qor::MeasurementData& scan) const;

    Logger& _logger;
    LoggerNotifier& _notifier;
    LocalDatabaseProvider& _preferences;
    ILoggingSettingsDialog* _settingsDialog;
    KeepAwake& _keepAwake;
    LogRecorderSources _sources;

    QString _folder;
    QString _label;
    int _maxLoggingTime = 60;
    QString _header;
    bool _ignoreMaxTime = false;
    int _splitMinutes = 10;
    bool _distanceOnly = false;
    // The end of the last recording, under way until completed: a new recording starts
    // only after it, so each one has its own files, counts and messages.
    std::shared_ptr<IsolateCompletion> _stopped;
    // The part of that end that writes: completed once its files are whole, before its
    // messages are answered.
    std::shared_ptr<IsolateCompletion> _fileEnded;
    // The progress of that end, while it shows.
    QPointer<QWidget> _progress;
    bool _starting = false;
    bool _leaving = false;
    std::chrono::milliseconds _previousEndBound = kPreviousEndBound;
    // The logger's signals reach this recorder only while it lives.
    std::unique_ptr<QObject> _receiver = std::make_unique<QObject>();
};

}  // namespace app
