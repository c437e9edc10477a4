#include "FileAccessorImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "TextModeReader.h"
#include "platform/FileDialogProvider.h"
#include "platform/VolumeSpace.h"

namespace host {

namespace {

void errorLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

// The part of a scan-log append written at once: about two seconds of a very slow disk.
constexpr qint64 kAppendPart = 64 * 1024;

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const char* filterOf(const std::string& extension) {
    if (extension == "qlx") return "QLX Files (*.qlx)";
    if (extension == "plom") return "Project File (*.plom)";
    return nullptr;
}

}  // namespace

FileAccessorImpl::FileAccessorImpl(QWidget* owner, engine::Messenger* messenger,
                                   platform::FileDialogProvider* dialogs, LineReaderFactory lineReaders,
                                   FileWriter writer)
    : _owner(owner)
    , _callback(messenger)
    , _dialogs(dialogs)
    , _lineReaders(std::move(lineReaders))
    , _writer(std::move(writer)) {
    if (!_lineReaders) _lineReaders = [] { return std::make_unique<LineReader>(); };
    if (!_writer) _writer = &FileAccessorImpl::writeFile;
    _lineReader = _lineReaders();
    _writes = std::make_unique<FileWriteQueue>();
}

// The writes taken are written first (a disk that does not finish them in time is given
// up on, with a line naming what was not written); the line reader stops and waits for
// its worker.
FileAccessorImpl::~FileAccessorImpl() {
    _writes.reset();
}

void FileAccessorImpl::replaceLineReader() {
    _lineReader.reset();  // the old worker is stopped and joined first
    _lineReader = _lineReaders();
    _blockReader.reset();
}

std::string FileAccessorImpl::create(const std::string& directoryName, const std::string& fileName) {
    if (!platform::VolumeSpace::query(directoryName)) return "";
    return directoryName + "/" + fileName;
}

bool FileAccessorImpl::mvFile() {
    return true;
}

bool FileAccessorImpl::write(const std::string& path, const std::string& contents) {
    return _writer(path, contents);
}

void FileAccessorImpl::writeLater(const std::string& path, const std::string& contents,
                                  std::function<void(bool)> done) {
    const std::size_t bytes = contents.size();
    // The size before the write, for a write that is dropped while it runs.
    auto sizeBefore = std::make_shared<qint64>(-1);
    const bool queued = _writes->push(
        [writer = _writer, path, contents, sizeBefore] {
            const QFileInfo file(QString::fromStdString(path));
            *sizeBefore = file.exists() ? file.size() : -1;
            return writer(path, contents);
        },
        std::move(done), bytes, path,
        [path, sizeBefore] {
            const QString name = QString::fromStdString(path);
            if (*sizeBefore < 0) {
                QFile::remove(name);
            } else {
                QFile::resize(name, *sizeBefore);
            }
        });
    if (!queued) errorLine("Failed to write file: " + path + " (the writes waiting fill the queue)");
}

// Only a scan log's appends are taken back: a file replaced whole is never cut back.
int FileAccessorImpl::dropWrites(const std::string& path) {
    if (!endsWith(path, ".qlx")) return 0;
    return _writes->drop(path);
}

bool FileAccessorImpl::writeFile(const std::string& path, const std::string& contents) {
    try {
        return endsWith(path, ".qlx") ? append(path, contents) : replace(path, contents);
    } catch (const std::exception& error) {
        errorLine(std::string("Exception: ") + error.what());
        return false;
    }
}

// A scan log grows by appending; every byte must reach the file.
bool FileAccessorImpl::append(const std::string& path, const std::string& contents) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        errorLine("Failed to open file: " + path);
        return false;
    }
    // A write that stops half-way (a full disk) is cut back to the size before it, so
    // the file keeps only whole records.
    const qint64 sizeBefore = file.size();
    // In parts, so a write the recording has given up on stops within one part on a slow
    // disk (it is then cut back like a failed one).
    const qint64 total = static_cast<qint64>(contents.size());
    qint64 written = 0;
    bool dropped = false;
    while (written < total) {
        if (FileWriteQueue::currentWriteDropped()) {
            dropped = true;
            break;
        }
        const qint64 part = std::min(kAppendPart, total - written);
        const qint64 done = file.write(contents.data() + written, part);
        if (done != part || !file.flush()) break;
        written += done;
    }
    const bool flushed = file.flush();
    const bool failed = written != total || !flushed || file.error() != QFileDevice::NoError;
    file.close();
    if (failed) {
        // Cut back by name once closed: the open file would first try its buffer again.
        QFile::resize(QString::fromStdString(path), sizeBefore);
        if (!dropped) errorLine("Failed to write file: " + path);
        return false;
    }
    return true;
}

// Any other file is replaced whole: the text goes to a temporary file beside it,
// which takes the file's place only when written completely, so a failed write
// leaves the old file as it was.
bool FileAccessorImpl::replace(const std::string& path, const std::string& contents) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        errorLine("Failed to open file: " + path);
        return false;
    }
    const qint64 written = file.write(contents.data(), static_cast<qint64>(contents.size()));
    // A short text stays in the file's buffer until the flush, and only the flush tells
    // whether it reached the disk: the commit alone would put a cut-off file in the old
    // one's place and still report success.
    const bool flushed = written == static_cast<qint64>(contents.size()) && file.flush();
    if (!flushed || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        file.commit();
        errorLine("Failed to write file: " + path);
        return false;
    }
    if (!file.commit()) {
        errorLine("Failed to write file: " + path);
        return false;
    }
    return true;
}

void FileAccessorImpl::displayFileDialog(const std::string& extension, const std::string& title) {
    replaceLineReader();
    std::string path;
    if (const char* filter = filterOf(extension); filter && _dialogs) {
        path = _dialogs->openFile(_owner.data(), title, filter).value_or("");
    }
    _callback.onFinished(true, path, CallbackSender::reportSuccess(), CallbackSender::reportError());
}

void FileAccessorImpl::displaySaveFileDialog() {
    replaceLineReader();
    std::string path;
    if (_dialogs) path = _dialogs->saveFile(_owner.data(), "Project File (*.plom)", "plom").value_or("");
    _callback.onFinishedSelectSave(true, path, CallbackSender::reportSuccess(), CallbackSender::reportError());
}

std::vector<std::string> FileAccessorImpl::readLines(const std::string& path, const std::string* key) {
    TextModeReader reader(path);
    if (!reader.isOpen()) {
        errorLine("Cannot open the file!");
        return {};
    }
    std::vector<std::string> lines;
    std::string line;
    while (reader.next(line)) {
        if (key && line.find(*key) != std::string::npos) break;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FileAccessorImpl::simpleRead(const std::string& path) {
    return readLines(path, nullptr);
}

std::vector<std::string> FileAccessorImpl::readUntil(const std::string& path, const std::string& key) {
    return readLines(path, &key);
}

void FileAccessorImpl::read(const std::string& path) {
    _lineReader->start(path);
}

void FileAccessorImpl::cancelReading() {
    _lineReader->stop();
    if (_blockReader) _blockReader->stop();
}

std::vector<std::string> FileAccessorImpl::fetch() {
    return _lineReader->takeLines();
}

QByteArray FileAccessorImpl::fetchReply() {
    return _lineReader->takeEncodedLines(1);
}

void FileAccessorImpl::readText(const std::string& path) {
    if (!_blockReader) _blockReader = std::make_unique<TextBlockReader>();
    _blockReader->start(path);
}

QByteArray FileAccessorImpl::fetchText() {
    if (!_blockReader) _blockReader = std::make_unique<TextBlockReader>();
    return _blockReader->takeEncodedText();
}

std::int64_t FileAccessorImpl::getFileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), error);
    if (error) {
        errorLine("Error: " + error.message());
        return 0;
    }
    return static_cast<std::int64_t>(size);
}

}  // namespace host
