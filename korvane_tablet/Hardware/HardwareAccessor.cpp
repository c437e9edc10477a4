/*
 * Forwards file, storage, picker and input-method calls to channel accessors built on one
 * messenger. Each operation is a coroutine that awaits its accessor inside a try block; a
 * ChannelError is printed by report, and an operation with a result then falls through to a fixed
 * failure value. Other exceptions are not caught here and reach whoever awaits the task. File,
 * storage and input-method calls work on a copy of the accessor, while picker calls use the member
 * itself.
 */
#include "Hardware/HardwareAccessor.h"

#include <cstdio>

#include "ChannelError.h"

namespace app {

namespace {

// One diagnostic line for a failed native-service call.
void report(const char* operation, const engine::ChannelError& error) {
    std::printf("HardwareAccessor.%s failed: %s: %s\n", operation, error.code().c_str(), error.message().c_str());
    // Flushed at once, because standard output going to a pipe or file is buffered and the line
    // could appear much later.
    std::fflush(stdout);
}

}  // namespace

HardwareAccessor::HardwareAccessor(engine::Messenger* messenger)
    : _directoryAccessor(messenger),
      _fileAccessor(messenger),
      _storageAccessor(messenger),
      _imeHandler(messenger),
      _picker(messenger) {}

QCoro::Task<bool> HardwareAccessor::write(QString path, QString contents) {
    // The copy lives in the coroutine frame, as do the by-value arguments, so neither this
    // object's member nor the caller's strings are needed while the call is suspended.
    const FileAccessor files = _fileAccessor;
    try {
        // The await has to stay inside the try: an error of the accessor's task is thrown here,
        // when its result is awaited.
        co_return co_await files.write(path, contents);
    } catch (const engine::ChannelError& error) {
        report("write", error);
    }
    co_return false;
}

QCoro::Task<QString> HardwareAccessor::createFile(QString folder, QString name) {
    const FileAccessor files = _fileAccessor;
    try {
        co_return co_await files.create(folder, name);
    } catch (const engine::ChannelError& error) {
        report("createFile", error);
    }
    co_return QString();
}

QCoro::Task<bool> HardwareAccessor::moveFile() {
    const FileAccessor files = _fileAccessor;
    try {
        co_return co_await files.mvFile();
    } catch (const engine::ChannelError& error) {
        report("moveFile", error);
    }
    co_return false;
}

QCoro::Task<QStringList> HardwareAccessor::simpleRead(QString path) {
    const FileAccessor files = _fileAccessor;
    try {
        co_return co_await files.simpleRead(path);
    } catch (const engine::ChannelError& error) {
        report("simpleRead", error);
    }
    co_return QStringList();
}

QCoro::Task<QStringList> HardwareAccessor::readUntil(QString path, QString key) {
    const FileAccessor files = _fileAccessor;
    try {
        co_return co_await files.readUntil(path, key);
    } catch (const engine::ChannelError& error) {
        report("readUntil", error);
    }
    co_return QStringList();
}

QCoro::Task<qint64> HardwareAccessor::getFileSize(QString path) {
    const FileAccessor files = _fileAccessor;
    try {
        co_return co_await files.getFileSize(path);
    } catch (const engine::ChannelError& error) {
        report("getFileSize", error);
    }
    // The same value as for an empty file, so 0 alone does not tell the caller that the call
    // failed.
    co_return 0;
}

QCoro::Task<qint64> HardwareAccessor::getFreeSpace(QString path) {
    const StorageAccessor storage = _storageAccessor;
    try {
        co_return co_await storage.getFreeSpaceMB(path);
    } catch (const engine::ChannelError& error) {
        report("getFreeSpace", error);
    }
    // Negative, because 0 is a possible answer for a full disk.
    co_return -1;
}

QCoro::Task<QString> HardwareAccessor::selectFile(QString extension, QString title) {
    try {
        co_return co_await _picker.showFilePicker(extension, title);
    } catch (const engine::ChannelError& error) {
        report("selectFile", error);
    }
    // To the caller a failed picker looks the same as a cancelled one.
    co_return QString();
}

QCoro::Task<QString> HardwareAccessor::showSaveDialog() {
    try {
        co_return co_await _picker.showSavePicker();
    } catch (const engine::ChannelError& error) {
        report("showSaveDialog", error);
    }
    co_return QString();
}

QCoro::Task<QString> HardwareAccessor::selectDirectory() {
    try {
        co_return co_await _picker.showDirPicker();
    } catch (const engine::ChannelError& error) {
        report("selectDirectory", error);
    }
    co_return QString();
}

// The task carries no result, so a channel failure shows only in the printed line.
QCoro::Task<void> HardwareAccessor::disableIME() {
    const ImeHandler ime = _imeHandler;
    try {
        co_await ime.disableIME();
    } catch (const engine::ChannelError& error) {
        report("disableIME", error);
    }
}

}  // namespace app
