#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Messenger;
}

namespace host {

// The file service `app` reaches over the channels of interface "FileAccessor".
// Failures are results ("" , false, empty list, 0), never channel errors.
class FileAccessor {
public:
    virtual ~FileAccessor() = default;

    virtual std::string create(const std::string& directoryName, const std::string& fileName) = 0;
    virtual bool mvFile() = 0;
    virtual bool write(const std::string& path, const std::string& contents) = 0;
    // The "write" channel's operation: write's result handed to `done` later, on this
    // thread. This one writes at once; a service that writes elsewhere overrides it.
    virtual void writeLater(const std::string& path, const std::string& contents, std::function<void(bool)> done);
    // Takes back the writes to `path` asked through writeLater that have not ended (each
    // is answered false and leaves the file as it was); how many. This one writes at
    // once, so there are none.
    virtual int dropWrites(const std::string& path);
    virtual void displayFileDialog(const std::string& extension, const std::string& title) = 0;
    virtual void displaySaveFileDialog() = 0;
    virtual std::vector<std::string> simpleRead(const std::string& path) = 0;
    virtual std::vector<std::string> readUntil(const std::string& path, const std::string& key) = 0;
    virtual void read(const std::string& path) = 0;
    virtual void cancelReading() = 0;
    virtual std::vector<std::string> fetch() = 0;
    // The reply of the "fetch" channel, [[line, ...]], as its standard codec
    // message. This one encodes fetch(); a service that prepares its batches
    // elsewhere hands them over ready.
    virtual QByteArray fetchReply();
    // A reading of the file in blocks of whole lines, the file's bytes as they are
    // (TextBlockReader); cancelReading stops it too. fetchText gives the oldest block
    // as the reply of the "fetchText" channel, [[text, marker, ...]], or [[]].
    virtual void readText(const std::string& path) = 0;
    virtual QByteArray fetchText() = 0;
    virtual std::int64_t getFileSize(const std::string& path) = 0;

    // Binds every operation's channel to `service` in the order above, or removes
    // the handlers when `service` is null.
    static void bindChannels(engine::Messenger* messenger, FileAccessor* service);
};

}  // namespace host
