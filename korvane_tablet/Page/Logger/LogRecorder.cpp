#include "Page/Logger/LogRecorder.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <span>
#include <vector>

#include <QCoroTimer>

#include "Dialog/Extension/LineProgressDialog.h"
#include "Dialog/MessageDialog.h"
#include "File/QlxLog/GetQlx.h"
#include "Page/Keys/LogRecorderKey.h"
#include "Page/Logger/ILoggingSettingsDialog.h"
#include "Page/Logger/KeepAwake.h"
#include "Page/Logger/Logger.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace log_recorder_detail {

const Translations& texts() {
    return LocaleSettings::instance().currentTranslations();
}

std::shared_ptr<const qor::VntInformation> informationOf(const LogRecorderSources& sources) {
    auto information = sources.information ? sources.information() : nullptr;
    return information ? information : std::make_shared<const qor::VntInformation>();
}

// The screen of the context has nothing above it: no modal dialog of another screen.
bool isTopmost(const QWidget* context) {
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == context->window();
}

}  // namespace log_recorder_detail

LogRecorder::LogRecorder(Logger& logger, LoggerNotifier& notifier, LocalDatabaseProvider& preferences,
                         ILoggingSettingsDialog* settingsDialog, KeepAwake& keepAwake, LogRecorderSources sources)
    : _logger(logger),
      _notifier(notifier),
      _preferences(preferences),
      _settingsDialog(settingsDialog),
      _keepAwake(keepAwake),
      _sources(std::move(sources)) {
    QObject::connect(&_logger, &Logger::recordsLeftOutChanged, _receiver.get(),
                     [this](qint64 total) { _notifier.setRecordsLeftOut(total); });
}

QCoro::Task<bool> LogRecorder::start(QPointer<QWidget> context, QString label, QString folder, bool ignoreMaxTime,
                                     int maxTime, int splitMinutes) {
    // The previous recording's end first: its files, counts and messages stay its own.
    // A second start meanwhile starts nothing.
    if (_starting || _leaving) co_return false;
    _starting = true;
    const std::shared_ptr<IsolateCompletion> previous = _fileEnded;
    if (previous && !previous->value()) {
        if (_progress) _progress->raise();
        const bool ended = co_await waitForPreviousEnd(previous);
        _starting = false;
        if (!ended) {
            std::printf("LogRecorder: the previous recording's end wrote nothing for %lld ms; no recording started\n",
                        static_cast<long long>(_previousEndBound.count()));
            std::fflush(stdout);
            if (context) {
                co_await showMessage(context, false, log_recorder_detail::texts().message().saveLog().previousStillWriting(),
                                     LogRecorderKey().failedToWrite().value());
            }
            co_return false;
        }
    }
    _starting = false;
    if (_leaving || _notifier.isRecording()) co_return false;
    _logger.begin();
    _notifier.setRecordsLeftOut(0);
    _label = std::move(label);
    _folder = std::move(folder);
    _ignoreMaxTime = ignoreMaxTime;
    _maxLoggingTime = maxTime;
    _splitMinutes = splitMinutes;
    _distanceOnly = co_await _preferences.useGR().getValue();
    const bool bluetooth = _sources.isBluetooth && _sources.isBluetooth();
    const int grouping = bluetooth ? static_cast<int>(co_await _preferences.grouping().getValue()) : 1;

    const auto information = log_recorder_detail::informationOf(_sources);
    _header = _sources.header ? QString::fromStdString(_sources.header(*information, grouping)) : QString();

    const QDateTime startTime = _sources.now();
    _notifier.setStartTime(startTime);
    const QString path = co_await _logger.createFile(_folder, Logger::getFileName(_label, startTime));
    if (path.isEmpty()) {
        if (context) {
            co_await showMessage(context, false, log_recorder_detail::texts().message().saveLog().failed(), LogRecorderKey().failedToWrite().value());
        }
        co_return false;
    }
    _notifier.setFilePath(path);
    _notifier.setNumberOfLogFiles(1);
    _notifier.setState(LoggingState::receivedRequest);
    _keepAwake.enable();
    if (co_await _logger.start(path, _header)) {
        // Stopped while the writer was being started: end that writer again.
        if (_notifier.state() != LoggingState::stopped) co_return true;
        co_await _logger.endWriter();
        co_return false;
    }
    // The writer could not be started or the header not written: nothing records,
    // so the system may sleep again.
    _keepAwake.disable();
    if (context) {
        co_await showMessage(context, false, log_recorder_detail::texts().message().saveLog().failed(), LogRecorderKey().failedToWrite().value());
    }
    co_return false;
}

QCoro::Task<> LogRecorder::writeScanData(QPointer<QWidget> context) {
    const bool connected = _sources.isConnected && _sources.isConnected();
    if (!connected || _notifier.state() != LoggingState::running) co_return;
    const qint64 elapsedMinutes = _notifier.startTime().secsTo(_sources.now()) / 60;
    if (elapsedMinutes >= _maxLoggingTime && !_ignoreMaxTime) {
        co_await stop(context);
        co_return;
    }
    const qor::MeasurementData scan = _sources.latestScan ? _sources.latestScan() : qor::MeasurementData{};
    // The view publishes a scan of no kind and no steps to clear itself (a stop of the
    // measurement, a reconnection, a switch of the view): that is no scan of the sensor
    // and has no place in its log.
    if (scan.type == qor::MeasurementType::unknown && scan.range.empty() && scan.intensity.empty()) co_return;
    const QString record = buildRecord(scan);
    if (_splitMinutes != -1 && elapsedMinutes >= static_cast<qint64>(_notifier.numberOfLogFiles()) * _splitMinutes) {
        // The scan that makes the split due is kept, after the records still buffered.
        _notifier.setNumberOfLogFiles(_notifier.numberOfLogFiles() + 1);
        if (context) _logger.enqueue(record);
        co_await splitFile(context);
        co_return;
    }
    if (!context) co_return;
    co_await write(context, record);
}

QString LogRecorder::buildRecord(const qor::MeasurementData& scan) const {
    const auto information = log_recorder_detail::informationOf(_sources);
    // A live scan holds ints and is written from its own lists; one held in 16 bits
    // goes through a copy.
    std::vector<int> intensityCopy;
    std::vector<int> distanceCopy;
    const std::span<const int> intensities = scan.intensity.ints(intensityCopy);
    const std::span<const int> distances = scan.range.ints(distanceCopy);
    return QString::fromStdString(qor::GetQlx::body(
        scan.areaNumber, scan.detection, intensities, _distanceOnly, scan.layer,
        static_cast<int>(information->auxiliaryOutputs().size()), distances, information->supportsMultiLayer(),
        scan.timestamp));
}

QCoro::Task<> LogRecorder::write(QPointer<QWidget> context, QString record) {
    const WriteResult result = co_await _logger.write(_notifier.filePath(), std::move(record));
    if (result != WriteResult::success && context) co_await stop(context, result);
}

QCoro::Task<> LogRecorder::splitFile(QPointer<QWidget> context) {
    const QString path = co_await _logger.createFile(_folder, Logger::getFileName(_label, _sources.now()));
    if (_notifier.state() == LoggingState::stopped) co_return;
    // The batches keep going to the file before until the new one holds its header: a
    // record never reaches a file ahead of its header, and each file counts its own.
    const bool started = !path.isEmpty() && co_await _logger.start(path, _header);
    if (_notifier.state() == LoggingState::stopped) {
        // Stopped while the new writer was being started.
        if (started) co_await _logger.endWriter();
        co_return;
    }
    if (!started) {
        if (context) co_await stop(context, WriteResult::failure);
        co_return;
    }
    _notifier.setFilePath(path);
}

QCoro::Task<> LogRecorder::stop(QPointer<QWidget> context, WriteResult result) {
    if (_notifier.state() == LoggingState::stopped) co_return;
    _keepAwake.disable();
    _notifier.setState(LoggingState::stopped);
    const auto stopped = std::make_shared<IsolateCompletion>();
    _stopped = stopped;
    const auto fileEnded = std::make_shared<IsolateCompletion>();
    _fileEnded = fileEnded;
    // However this end goes (a failure included), what waits for it goes on.
    struct Completes {
        std::shared_ptr<IsolateCompletion> completion;
        ~Completes() { completion->complete(false); }
    } const ends{stopped}, filesEnd{fileEnded};
    const QString path = _notifier.filePath();
    // The disk stopped writing: what it still holds of the recording is taken back at
    // once, so the files and the count agree.
    if (result == WriteResult::diskBehind) _logger.giveUpAt(std::chrono::steady_clock::now());
    const Logger::Finish finished = co_await finishWithProgress(context, path);
    if (result == WriteResult::unknown) result = finished.result;
    _notifier.setRecordsLeftOut(_logger.recordsLeftOut());
    const bool notWritten = result == WriteResult::failure || result == WriteResult::lackOfSpace;
    const QStringList leftOut = leftOutLines(notWritten);
    const bool moved = co_await _logger.stop(path);
    // The files are whole: a recording asked for meanwhile starts now, whether or not the
    // messages below have been answered.
    fileEnded->complete(true);
    const auto& texts = log_recorder_detail::texts().message();
    if (context) {
        const LogRecorderKey keys;
        if (result == WriteResult::lackOfSpace) {
            co_await showMessage(context, false, texts.fileError().lessStorage(), keys.lackOfSpace().value(), leftOut);
        } else if (result == WriteResult::failure) {
            co_await showMessage(context, false, texts.saveLog().failed(), keys.failedToWrite().value(), leftOut);
        } else if (result == WriteResult::diskBehind) {
            co_await showMessage(context, false, texts.saveLog().diskBehind(), keys.diskBehind().value(), leftOut);
        }
    }
    if (result != WriteResult::failure && result != WriteResult::diskBehind) {
        // After the space message, which told the count already.
        QStringList more;
        if (result != WriteResult::lackOfSpace) more = leftOut;
        co_await showStopDialog(context, moved, std::move(more));
    }
    stopped->complete(true);
}

QCoro::Task<> LogRecorder::leave(QPointer<QWidget> context) {
    _leaving = true;
    _logger.giveUpAfterBound();
    if (_notifier.state() != LoggingState::stopped) co_await stop(context);
    const std::shared_ptr<IsolateCompletion> previous = _stopped;
    if (previous) co_await IsolateCompletion::wait(previous);
}

QCoro::Task<bool> LogRecorder::waitForPreviousEnd(std::shared_ptr<IsolateCompletion> previous) {
    while (!previous->value()) {
        // Woken by the end, and by each batch the disk writes of it.
        const auto step = std::make_shared<IsolateCompletion>();
        QObject::connect(previous.get(), &IsolateCompletion::completed, step.get(),
                         [completion = step.get()] { completion->complete(true); });
        QObject::connect(&_logger, &Logger::batchFinished, step.get(),
                         [completion = step.get()] { completion->complete(true); });
        if (co_await IsolateCompletion::wait(step, _previousEndBound)) continue;
        if (previous->value()) break;
        // A slow disk takes long over a batch: bytes landing in the file tell it from one
        // that stopped.
        if (!co_await _logger.diskMoved()) co_return previous->value().has_value();
    }
    co_return true;
}

QCoro::Task<Logger::Finish> LogRecorder::finishWithProgress(QPointer<QWidget> context, QString path) {
    QPointer<inputs::LineProgressDialog> dialog;
    qint64 total = 0;
    // Shown only when the disk keeps the end waiting: a quick end shows nothing. The
    // window stays free to work in meanwhile.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, _receiver.get(), [&] {
        total = _logger.recordsUnderWay();
        if (!context || total == 0) return;
        dialog = new inputs::LineProgressDialog(context, log_recorder_detail::texts().message().saveLog().writing(),
                                                static_cast<int>(total), true);
        dialog->setObjectName(LogRecorderKey().writing().value());
        dialog->setMovable(true);
        dialog->setWindowModality(Qt::NonModal);
        inputs::LineProgressDialog* shown = dialog;
        QObject::connect(shown, &inputs::LineProgressDialog::canceled, shown, [this, shown] {
            if (shown->cancelButton()) shown->cancelButton()->setEnabled(false);
            _logger.giveUpAt(std::chrono::steady_clock::now());
        });
        _progress = dialog;
        dialog->show();
    });
    const QMetaObject::Connection progress = QObject::connect(&_logger, &Logger::batchFinished, _receiver.get(), [&] {
        if (dialog) dialog->setDone(static_cast<int>(total - std::min(total, _logger.recordsUnderWay())));
    });
    delay.start(kProgressDelay);
    const Logger::Finish finished = co_await _logger.finish(std::move(path));
    delay.stop();
    QObject::disconnect(progress);
    if (dialog) {
        dialog->hide();
        dialog->deleteLater();
    }
    co_return finished;
}

// What the user is told about scans that were left out because the disk was behind,
// also written to standard output; empty when none was. When the recording has several
// files, one line for each file that misses scans.
QStringList LogRecorder::leftOutLines(bool notWritten) const {
    const qint64 count = _logger.recordsLeftOut();
    if (count == 0) return {};
    const auto& texts = log_recorder_detail::texts().message().saveLog();
    QStringList lines;
    for (const auto& [file, records] : _logger.recordsLeftOutByFile()) {
        std::printf("LogRecorder: %lld scans are not in %s: %s\n", static_cast<long long>(records), qPrintable(file),
                    notWritten ? "the disk did not write them" : "the disk did not keep up");
        if (_notifier.numberOfLogFiles() > 1) {
            const QString name = QFileInfo(file).fileName();
            lines.append(notWritten ? texts.scansNotWrittenToFile().arg(name).arg(records)
                                    : texts.scansLeftOutOfFile().arg(name).arg(records));
        }
    }
    std::fflush(stdout);
    if (lines.isEmpty()) lines.append(notWritten ? texts.scansNotWritten().arg(count) : texts.scansLeftOut().arg(count));
    return lines;
}

QCoro::Task<> LogRecorder::showStopDialog(QPointer<QWidget> context, bool moved, QStringList more) {
    while (context && !log_recorder_detail::isTopmost(context)) co_await QCoro::sleepFor(std::chrono::milliseconds(25));
    if (!context) co_return;
    const LogRecorderKey keys;
    if (moved) {
        co_await showMessage(context, true, log_recorder_detail::texts().message().saveLog().success(), keys.successfullyStop().value(), std::move(more));
    } else {
        co_await showMessage(context, false, log_recorder_detail::texts().message().saveLog().failed(), keys.unsuccessfullyStop().value(), std::move(more));
    }
}

QCoro::Task<> LogRecorder::showMessage(QPointer<QWidget> context, bool notification, QString line, QString key,
                                       QStringList more) {
    inputs::MessageDialog messages(context);
    QStringList lines;
    lines.append(std::move(line));
    lines.append(std::move(more));
    if (notification) {
        co_await messages.showNotification(std::move(lines), std::move(key));
    } else {
        co_await messages.showError(std::move(lines), std::move(key));
    }
}

QCoro::Task<bool> LogRecorder::showSettingDialog() {
    if (!_settingsDialog) co_return false;
    co_return co_await _settingsDialog->show([this]() { return showDirectoryDialog(); });
}

void LogRecorder::closeSettingDialog() {
    if (_settingsDialog) _settingsDialog->close();
}

bool LogRecorder::displayedSettingDialog() const {
    return _settingsDialog && _settingsDialog->isOpen();
}

QCoro::Task<QString> LogRecorder::showDirectoryDialog() {
    co_return co_await _logger.showDirectoryDialog();
}

}  // namespace app
