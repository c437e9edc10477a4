#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include "Channel/DirectoryAccessor.h"
#include "Channel/FileAccessor.h"
#include "Channel/ImeHandler.h"
#include "Channel/ShowPicker.h"
#include "Channel/StorageAccessor.h"

namespace app {

// The application's one way to the host's native services. Created once at the
// application root; every screen that needs a native service gets this instance.
//
// A channel failure never escapes to the caller: it is written as one line on
// standard output and the operation gives its failure value (false, "", an empty
// list, 0 bytes, -1 MiB), which callers already test.
class HardwareAccessor {
public:
    explicit HardwareAccessor(engine::Messenger* messenger);

    QCoro::Task<bool> write(QString path, QString contents);
    // The full path of `name` in `folder`, or "" when the folder cannot be used.
    QCoro::Task<QString> createFile(QString folder, QString name);
    QCoro::Task<bool> moveFile();
    QCoro::Task<QStringList> simpleRead(QString path);
    QCoro::Task<QStringList> readUntil(QString path, QString key);
    // Bytes, 0 on error.
    QCoro::Task<qint64> getFileSize(QString path);
    // MiB, -1 when unknown.
    QCoro::Task<qint64> getFreeSpace(QString path);
    // The chosen file ("plom" or "qlx"), "" when cancelled.
    QCoro::Task<QString> selectFile(QString extension, QString title = QString());
    QCoro::Task<QString> showSaveDialog();
    QCoro::Task<QString> selectDirectory();
    QCoro::Task<void> disableIME();

private:
    DirectoryAccessor _directoryAccessor;
    FileAccessor _fileAccessor;
    StorageAccessor _storageAccessor;
    ImeHandler _imeHandler;
    ShowPicker _picker;
};

}  // namespace app
