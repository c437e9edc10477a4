/*
 * Saves the target's project text and passes the path to the notifier only after the write
 * succeeded.
 */
#include "Page/ProjectFileHandler/PlomWriter.h"

#include "Page/ProjectFileHandler/IProjectFileTarget.h"
#include "Page/ProjectFileHandler/PlomNotifier.h"

namespace app {

QCoro::Task<PlomWriteResult> PlomWriter::saveProjectFile(QPointer<QWidget>, bool saveAs) {
    // Taken before the dialog is awaited, so the file holds the project as it was when the save
    // began.
    const QString text = QString::fromStdString(_target.projectText());
    QString path = _notifier.plomFilePath();
    if (saveAs) {
        path = co_await _writer.showSaveDialog();
        if (path.trimmed().isEmpty()) co_return PlomWriteResult::unselected;
    }
    // A plain save without a project path ends here; it does not fall back to the dialog.
    if (path.isEmpty()) co_return PlomWriteResult::failed;
    if (!co_await _writer.writePlom(path, text)) co_return PlomWriteResult::failed;
    _notifier.setPlomFilePath(path);
    co_return PlomWriteResult::success;
}

}  // namespace app
