#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "FileAccessor.h"
#include "IFileAccessorCallback.h"
#include "LineReader.h"

namespace host {

namespace platform {
class FileDialogProvider;
}

// The file service: joins paths, writes whole texts (appending for scan logs,
// replacing otherwise), reads files as lines at once or in the background, shows
// the open and save dialogs and reports file sizes. Runs on the main thread; only
// the line reader uses a thread of its own.
class FileAccessorImpl : public FileAccessor {
public:
    using LineReaderFactory = std::function<std::unique_ptr<LineReader>()>;

    FileAccessorImpl(QWidget* owner, engine::Messenger* messenger, platform::FileDialogProvider* dialogs,
                     LineReaderFactory lineReaders = {});
    ~FileAccessorImpl() override;

    std::string create(const std::string& directoryName, const std::string& fileName) override;
    bool mvFile() override;
    bool write(const std::string& path, const std::string& contents) override;
    void displayFileDialog(const std::string& extension, const std::string& title) override;
    void displaySaveFileDialog() override;
    std::vector<std::string> simpleRead(const std::string& path) override;
    std::vector<std::string> readUntil(const std::string& path, const std::string& key) override;
    void read(const std::string& path) override;
    void cancelReading() override;
    std::vector<std::string> fetch() override;
    QByteArray fetchReply() override;
    std::int64_t getFileSize(const std::string& path) override;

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
};

}  // namespace host
