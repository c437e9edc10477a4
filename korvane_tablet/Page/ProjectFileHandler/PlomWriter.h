#pragma once

#include <QPointer>
#include <QWidget>

#include <QCoroTask>

#include "Page/ProjectFileHandler/PlomWriteResult.h"
#include "Page/ProjectFileHandler/Writer.h"

namespace app {

class IProjectFileTarget;
class PlomNotifier;

// Writes the project the pages hold: to the current project path, or, for save
// as, to the path chosen in the save dialog.
class PlomWriter {
public:
    PlomWriter(Writer writer, PlomNotifier& notifier, IProjectFileTarget& target)
        : _writer(writer), _notifier(notifier), _target(target) {}

    // success: written, the path is the project path now; failed: the host did not
    // write (the project path stays); unselected: the save dialog was cancelled.
    QCoro::Task<PlomWriteResult> saveProjectFile(QPointer<QWidget> context, bool saveAs);

private:
    Writer _writer;
    PlomNotifier& _notifier;
    IProjectFileTarget& _target;
};

}  // namespace app
