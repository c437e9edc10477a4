#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "FileAccessor.h"
#include "FileWriteQueue.h"
#include "IFileAccessorCallback.h"
#include "LineReader.h"
#include "TextBlockReader.h"

namespace host {

namespace platform {
class FileDialogProvider;
}

// The file service: joins paths, writes whole texts (appending for scan logs,
// replacing otherwise), reads files as lines at once or in the background, shows
// the open and save dialogs and reports file sizes. Runs on the main thread; only
// the line and block readers and the writes that come over the channel (scan-log batches,
// project files) use threads of their own.
class FileAccessorImpl : public FileAccessor {
public:
    using LineReaderFactory = std::function<std::unique_ptr<LineReader>()>;
    // Writes one text to a file as writeFile does; called on the writer thread for
    // the writes that come over the channel. Tests and benchmarks put a slow or
    // watching disk in its place.
    using FileWriter = std::function<bool(const std::string& path, const std::string& contents)>;

    FileAccessorImpl(QWidget* owner, engine::Messenger* messenger, platform::FileDialogProvider* dialogs,
                     LineReaderFactory lineReaders = {}, FileWriter writer = {});
    ~FileAccessorImpl() override;

    std::string create(const std::string& directoryName, const std::string& fileName) override;
    bool mvFile() override;
    // Writes at once, on the calling thread.
    bool write(const std::string& path, const std::string& contents) override;
    // Writes on the writer thread, in the order asked; `done` runs on this thread. A
    // write that finds the writer too far behind is refused: `done` gets false.
    void writeLater(const std::string& path, const std::string& contents, std::function<void(bool)> done) override;
    // The writes to a scan log `path` still waiting are never run; the one under way is
    // cut back to the size the file had before it once it ends. None for other files.
    int dropWrites(const std::string& path) override;
    void displayFileDialog(const std::string& extension, const std::string& title) override;
    void displaySaveFileDialog() override;
    std::vector<std::string> simpleRead(const std::string& path) override;
    std::vector<std::string> readUntil(const std::string& path, const std::string& key) override;
    void read(const std::string& path) override;
    void cancelReading() override;
    std::vector<std::string> fetch() override;
    QByteArray fetchReply() override;
    void readText(const std::string& path) override;
    QByteArray fetchText() override;
    std::int64_t getFileSize(const std::string& path) override;

    // Appends to a scan log (a path ending ".qlx"), replaces any other file; false
    // (with a line on standard error) when the text did not reach the file whole.
    static bool writeFile(const std::string& path, const std::string& contents);

    // The writer thread's queue: other file-system calls that belong with the writes
    // (the free-space query before a batch) run there too, in order with them.
    FileWriteQueue* writeQueue() const { return _writes.get(); }

private:
    void replaceLineReader();
    static std::vector<std::string> readLines(const std::string& path, const std::string* key);
    static bool append(const std::string& path, const std::string& contents);
    static bool replace(const std::string& path, const std::string& contents);

    QPointer<QWidget> _owner;
    IFileAccessorCallback _callback;
    platform::FileDialogProvider* _dialogs;
    LineReaderFactory _lineReaders;
    std::unique_ptr<LineReader> _lineReader;
    std::unique_ptr<TextBlockReader> _blockReader;
    FileWriter _writer;
    // Last: the writes still waiting end before anything else goes.
    std::unique_ptr<FileWriteQueue> _writes;
};

}  // namespace host
