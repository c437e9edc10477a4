/*
 * Runs the logging and project file operations as coroutines that ask the user first and act
 * afterwards. createNew() and readProjectFile() let confirmDiscard() list the edited pages;
 * projects that were read, handed over or held as text then meet in applyProject(), which applies
 * them and warns of incompatible pages. save() leads to saveProjectFile(), which reports the
 * outcome in a dialog. The widget behind a QPointer context can be destroyed while a coroutine
 * waits, so the pointer is tested again before steps that depend on it.
 */
#include "Page/Actions/FileActionLogic.h"

#include <cstdio>
#include <vector>

#include "Dialog/MessageDialog.h"
#include "File/Plom/PlomParser.h"
#include "Page/Logger/LogRecorder.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "Page/ProjectFileHandler/IProjectFileTarget.h"
#include "Page/ProjectFileHandler/PlomExtractor.h"
#include "Page/ProjectFileHandler/PlomNotifier.h"
#include "Page/ProjectFileHandler/PlomParserExt.h"
#include "Page/ProjectFileHandler/PlomWriter.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace file_action_detail {

// Looked up at each use, so that a message follows the language that is current at that moment.
const Translations& texts() {
    return LocaleSettings::instance().currentTranslations();
}

QStringList oneLine(QString text) {
    QStringList lines;
    lines.append(std::move(text));
    return lines;
}

// Lowers the edit-discard flag on every way out of the operation that raised it.
class DiscardFlagRaised {
public:
    // The target must outlive the guard. Guards must not be nested on one target: the inner one
    // would call setEditDiscardFlag(false) while the outer operation still runs.
    explicit DiscardFlagRaised(IProjectFileTarget& target) : _target(target) { _target.setEditDiscardFlag(true); }
    ~DiscardFlagRaised() { _target.setEditDiscardFlag(false); }
    DiscardFlagRaised(const DiscardFlagRaised&) = delete;
    DiscardFlagRaised& operator=(const DiscardFlagRaised&) = delete;

private:
    IProjectFileTarget& _target;
};

}  // namespace file_action_detail

QCoro::Task<> FileActionLogic::startLogging(QPointer<QWidget> context) {
    if (!_s.recorder || !_s.loggerNotifier || !_s.preferences) co_return;
    LocalDatabaseProvider& preferences = *_s.preferences;
    if (_s.loggerNotifier->isRecording()) co_return;
    // Without a resumeMeasurement function the start simply goes on; one that returns false ends
    // it with the logging state untouched.
    if (_s.resumeMeasurement && !co_await _s.resumeMeasurement()) co_return;

    // The dialog is skipped only when both hold: with the setting on but an empty folder path it
    // still opens.
    const bool skipDialog = co_await preferences.notShowLoggingSetting().getValue() &&
                            !(co_await preferences.qlxFolderPath().getValue()).isEmpty();
    // Leaving the dialog without a confirmation sets the state to stopped explicitly.
    if (!skipDialog && !co_await _s.recorder->showSettingDialog()) {
        _s.loggerNotifier->setState(LoggingState::stopped);
        co_return;
    }
    if (!context) co_return;

    // Read after the dialog has closed, so that values changed while it was open are the ones
    // used.
    const QString folder = co_await preferences.qlxFolderPath().getValue();
    const QString label = co_await preferences.qlxFileLabel().getValue();
    const int maxTime = static_cast<int>(co_await preferences.maxLoggingTime().getValue());
    const bool ignoreMaxTime = co_await preferences.isIgnoreMaxTime().getValue();
    const int splitMinutes = static_cast<int>(co_await preferences.splitMinutes().getValue());
    const bool started = co_await _s.recorder->start(context, label, folder, ignoreMaxTime, maxTime, splitMinutes);
    // The start can fail, so the state follows its result.
    _s.loggerNotifier->setState(started ? LoggingState::running : LoggingState::stopped);
}

QCoro::Task<> FileActionLogic::stopLogging(QPointer<QWidget> context) {
    if (_s.recorder) co_await _s.recorder->stop(context);
}

QCoro::Task<bool> FileActionLogic::confirmDiscard(QPointer<QWidget> context, QStringList lines) {
    // The project must be set; the callers check that. With no edited page there is nothing to
    // lose, and the answer is yes without a dialog.
    const QStringList edited = _s.project->editedPageNames();
    if (edited.isEmpty()) co_return true;
    // The question comes first and the pages follow it, so edited pages A and B add the lines "-
    // A" and "- B".
    for (const QString& page : edited) lines.append(QStringLiteral("- ") + page);
    inputs::MessageDialog messages(context);
    co_return co_await messages.showConfirm(std::move(lines));
}

QCoro::Task<bool> FileActionLogic::createNew(QPointer<QWidget> context) {
    if (!_s.project || !_s.plomNotifier) co_return false;
    IProjectFileTarget& project = *_s.project;
    // Lives in the coroutine frame, so the flag stays raised across the waits below and goes down
    // at whichever co_return is taken.
    const file_action_detail::DiscardFlagRaised discarding(project);
    std::optional<std::string> name;
    // A connected model settles the choice; the user is asked only when nothing is connected.
    if (project.isConnected()) {
        name = project.connectedModelName();
    } else if (_s.selectModel) {
        name = co_await _s.selectModel(context);
    }
    // No name, or a name the factory makes no plugin from, ends the operation before the user is
    // asked about edits.
    if (!name) co_return false;
    const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(std::string_view(*name));
    if (!plugin) co_return false;
    if (!co_await confirmDiscard(context, file_action_detail::texts().message().project().createNew().confirm())) co_return false;
    if (!context) co_return true;
    // The plugin is passed by reference and destroyed when this coroutine ends, so nothing may
    // hold on to it beyond that.
    project.resetToNew(*plugin);
    _s.plomNotifier->clearPath();
    co_return true;
}

QCoro::Task<> FileActionLogic::readProjectFile(QPointer<QWidget> context, bool isImport) {
    if (!_s.project || !_s.plomNotifier || !_s.extractor) co_return;
    IProjectFileTarget& project = *_s.project;
    PlomNotifier& notifier = *_s.plomNotifier;
    // Flags left from an earlier read would otherwise turn up in the warning applyProject() shows
    // for this one.
    project.clearIncompatibleFlags();
    if (!co_await confirmDiscard(context, file_action_detail::texts().message().readFromSensor().confirm())) co_return;

    // Taken before perform(), which is given the notifier and may change its path.
    const QString previousPath = notifier.plomFilePath();
    notifier.setImport(isImport);
    const bool read = co_await _s.extractor->perform(notifier, isImport);
    if (read && context && _s.extractor->contents()) {
        const bool applied = co_await applyProject(context, *_s.extractor->contents(), isImport);
        // A file that was not applied leaves the project as it was, its path included.
        if (!applied) notifier.setPlomFilePath(previousPath);
    }
    // Reached after a failed read as well as a successful one, so the import mark does not outlast
    // the operation.
    notifier.setImport(false);
}

// For contents that are already parsed. Unlike readProjectFile() it asks nothing about edited
// pages and leaves the file path alone, so a caller has to settle both.
QCoro::Task<bool> FileActionLogic::applyReadProject(QPointer<QWidget> context, qor::PlomContents& contents) {
    if (!_s.project) co_return false;
    _s.project->clearIncompatibleFlags();
    co_return co_await applyProject(context, contents, false);
}

// Shared last step of the reading operations. The project must be set, which the callers check;
// the result tells whether the settings were applied, whatever the warning says.
QCoro::Task<bool> FileActionLogic::applyProject(QPointer<QWidget> context, qor::PlomContents& contents, bool isImport) {
    IProjectFileTarget& project = *_s.project;
    bool applied = false;
    {
        // The flag is raised only while nothing is connected, hence the optional. The block ends
        // before the warning, so the flag is down again while that dialog is open.
        std::optional<file_action_detail::DiscardFlagRaised> discarding;
        if (!project.isConnected()) discarding.emplace(project);
        applied = co_await PlomParserExt::applySettings(project, contents, context, isImport);
    }
    const QStringList incompatible = project.incompatiblePageNames();
    // A project that was not applied gets no warning here, even when pages were marked
    // incompatible.
    if (applied && !incompatible.isEmpty() && context) {
        QStringList lines =
            file_action_detail::oneLine(file_action_detail::texts().message().project().read().incompatibleDataFound());
        for (const QString& page : incompatible) lines.append(QStringLiteral("- ") + page);
        // Each arg() fills the lowest-numbered placeholder left, so the count must come before the
        // limit.
        if (const auto leftOut = project.areasLeftOut()) {
            lines.append(file_action_detail::texts().message().project().read().areasLeftOut()
                             .arg(static_cast<qulonglong>(leftOut->count))
                             .arg(leftOut->limit));
        }
        inputs::MessageDialog messages(context);
        co_await messages.showWarning(std::move(lines));
    }
    co_return applied;
}

QCoro::Task<> FileActionLogic::applyHeldProject(QPointer<QWidget> context, std::string text) {
    if (!_s.project || !context) co_return;
    std::vector<std::string> lines;
    // Splits at each line feed and keeps empty lines: "a\nb\n" gives "a", "b" and "", the last
    // from substr() at the very end of the text, which is valid. An empty text gives one empty
    // line.
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    std::optional<qor::PlomContents> contents;
    // Both are tested because the contents are dereferenced below.
    if (qor::PlomParser::read(lines, contents) != qor::PlomReadResult::successToRead || !contents) {
        std::printf("FileActionLogic: the project held without a sensor does not read back\n");
        std::fflush(stdout);
        co_return;
    }
    _s.project->clearIncompatibleFlags();
    // No confirmation is asked on this way, and the result is not passed on.
    co_await applyProject(context, *contents, false);
}

QCoro::Task<> FileActionLogic::save(QPointer<QWidget> context) {
    if (!_s.plomNotifier) co_return;
    // An empty path means that no file belongs to the project yet, so the save runs as a save-as.
    co_await saveProjectFile(context, _s.plomNotifier->plomFilePath().isEmpty());
}

QCoro::Task<bool> FileActionLogic::saveProjectFile(QPointer<QWidget> context, bool saveAs) {
    if (!_s.writer || !_s.project) co_return false;
    const PlomWriteResult result = co_await _s.writer->saveProjectFile(context, saveAs);
    inputs::MessageDialog messages(context);
    switch (result) {
    case PlomWriteResult::success:
        // Only without a connection does the project take the saved values as its own, and only
        // while the context still exists.
        if (context && !_s.project->isConnected()) _s.project->adoptSavedValues();
        co_await messages.showNotification(file_action_detail::oneLine(file_action_detail::texts().message().project().save().success()));
        co_return true;
    case PlomWriteResult::failed:
        co_await messages.showError(file_action_detail::oneLine(file_action_detail::texts().message().project().save().failed()));
        co_return false;
    // No file was chosen: the caller gets false as for a failure, but no message is shown.
    case PlomWriteResult::unselected:
        co_return false;
    }
    // Gives a result for a value outside the cases above, since the switch has no default.
    co_return false;
}

}  // namespace app
