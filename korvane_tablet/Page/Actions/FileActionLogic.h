#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include <QCoroTask>

#include "File/Plom/PlomContents.h"

namespace app {

class IProjectFileTarget;
class LocalDatabaseProvider;
class LogRecorder;
class LoggerNotifier;
class PlomExtractor;
class PlomNotifier;
class PlomWriter;

// The file operations of the menu bar, the tool bar, the record button and the
// initial operation dialog: recording start and stop, and New, Open, Import, Save
// and Save as of project files. Operations that a service is missing for do
// nothing.
class FileActionLogic {
public:
    struct Services {
        // Recording.
        LogRecorder* recorder = nullptr;
        LoggerNotifier* loggerNotifier = nullptr;
        LocalDatabaseProvider* preferences = nullptr;
        // Resumes a paused measurement before a recording: true when measurement
        // runs (or was not paused); false when it could not be resumed (the sensor
        // has then been disconnected).
        std::function<QCoro::Task<bool>()> resumeMeasurement;

        // Project files.
        PlomNotifier* plomNotifier = nullptr;
        PlomExtractor* extractor = nullptr;
        PlomWriter* writer = nullptr;
        IProjectFileTarget* project = nullptr;
        // The model selection dialog: the chosen model name, none when cancelled.
        std::function<QCoro::Task<std::optional<std::string>>(QPointer<QWidget>)> selectModel;
    };

    explicit FileActionLogic(Services services) : _s(std::move(services)) {}

    QCoro::Task<> startLogging(QPointer<QWidget> context);
    QCoro::Task<> stopLogging(QPointer<QWidget> context);

    QCoro::Task<bool> createNew(QPointer<QWidget> context);
    QCoro::Task<> open(QPointer<QWidget> context) { return readProjectFile(context, false); }
    QCoro::Task<> import(QPointer<QWidget> context) { return readProjectFile(context, true); }
    QCoro::Task<> readProjectFile(QPointer<QWidget> context, bool isImport);
    // A project file already read (the initial operation's choice) applied as Open applies it,
    // with the same warning of what the pages could not take. False when it was refused.
    QCoro::Task<bool> applyReadProject(QPointer<QWidget> context, qor::PlomContents& contents);
    QCoro::Task<> save(QPointer<QWidget> context);
    QCoro::Task<bool> saveAs(QPointer<QWidget> context) { return saveProjectFile(context, true); }
    QCoro::Task<bool> saveProjectFile(QPointer<QWidget> context, bool saveAs);

    // A project the pages held without a sensor, given as the text of its file, applied to the
    // connected sensor's pages as opening that file now would: refused with its message when
    // it is another model's, mapped and warned about when it is another layout's.
    QCoro::Task<> applyHeldProject(QPointer<QWidget> context, std::string text);

private:
    // Confirms discarding the edits of the pages that hold any: the message lines,
    // then "- " and each page's name. True when no page holds edits.
    QCoro::Task<bool> confirmDiscard(QPointer<QWidget> context, QStringList lines);
    // Applies a read project to the pages (offline with the edit-discard flag raised), then warns
    // of every page that could not take all of it (and of the areas left out). False when the
    // file was refused.
    QCoro::Task<bool> applyProject(QPointer<QWidget> context, qor::PlomContents& contents, bool isImport);

    Services _s;
};

}  // namespace app
