// A small host process for the exit test: the program's own window, services and
// application object over the stub `app`, on a disk that holds its first write until
// the window is closing. A write worker thread appends records to a scan log and the
// window thread saves a project file, as `app` does; the window is then closed while
// all of them wait for the disk. The process must end by itself, and every write
// taken must be in its file. With "drop", the recording's end takes back what the disk
// has not written of its log before the window is closed, as the program does when the
// disk is too slow: then the log must hold nothing of what was taken back.
// Usage: host_pending_write_exit FOLDER RECORDS [drop]
#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "ChannelName.h"
#include "FileAccessorImpl.h"
#include "HostApplication.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "MessageChannel.h"
#include "ViewController.h"

namespace {

std::atomic<bool> gClosing{false};

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

std::atomic<int> gWorkerReplies{0};

void postDrop(engine::Messenger* messenger, const std::string& path) {
    engine::MessageChannel(messenger,
                           engine::ChannelName::of(QStringLiteral("FileAccessor"), QStringLiteral("dropWrites")))
        .send(engine::CodecValue::List{path}, [](std::optional<engine::CodecValue> reply) {
            const auto* list = reply ? reply->ifList() : nullptr;
            const long long dropped = list && !list->empty() && list->front().isInt() ? list->front().asInt() : -1;
            std::printf("taken back: %lld\n", dropped);
            std::fflush(stdout);
        });
}

void postWrite(engine::Messenger* messenger, const std::string& path, const std::string& text,
               std::atomic<int>* replies = nullptr) {
    engine::MessageChannel(messenger, engine::ChannelName::of(QStringLiteral("FileAccessor"), QStringLiteral("write")))
        .send(engine::CodecValue::List{path, text}, [replies](std::optional<engine::CodecValue>) {
            if (replies) ++*replies;
        });
}

}  // namespace

int main(int argc, char** argv) {
    host::HostApplication application(argc, argv);
    if (argc < 3) return 2;
    const std::string folder = argv[1];
    const int records = std::atoi(argv[2]);
    const bool drop = argc > 3 && std::string(argv[3]) == "drop";

    host::HostPlatform platform;
    // The disk: the first write waits until the window is closing, then each one is slow.
    platform.writer = [](const std::string& path, const std::string& contents) {
        for (int i = 0; i < 60000 && !gClosing; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return host::FileAccessorImpl::writeFile(path, contents);
    };

    QThread worker;
    worker.start();
    QObject workerContext;
    workerContext.moveToThread(&worker);

    QTimer::singleShot(0, [&] {
        host::HostWindow* window = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<host::HostWindow*>(w)) window = found;
        }
        if (!window || !window->viewController() || !window->viewController()->engine()) {
            say("no window");
            QCoreApplication::exit(3);
            return;
        }
        engine::Messenger* messenger = &window->viewController()->engine()->messenger();
        // The recording's batches come from the worker thread, like the write worker's.
        QMetaObject::invokeMethod(&workerContext, [messenger, folder, records, window, drop] {
            for (int i = 0; i < records; ++i) {
                postWrite(messenger, folder + "/log.qlx", "record " + std::to_string(i) + "\r\n", &gWorkerReplies);
            }
            // After the writes, the way they went.
            if (drop) postDrop(messenger, folder + "/log.qlx");
            // Back on the window thread, after the batches: the project is saved and the
            // window closed at once, while every write waits for the disk.
            QMetaObject::invokeMethod(window, [messenger, folder, window] {
                postWrite(messenger, folder + "/project.plom", "project\r\n");
                QMetaObject::invokeMethod(
                    window,
                    [window] {
                        say("closing");
                        gClosing = true;
                        window->close();
                    },
                    Qt::QueuedConnection);
            }, Qt::QueuedConnection);
        });
    });

    const int code = host::HostProgram::runWithAppArguments(QStringLiteral(KO_STUB_HOST_DIR), {}, platform);
    // The worker thread takes the answers to its writes before it ends.
    for (int i = 0; i < 60000 && gWorkerReplies < records; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    worker.quit();
    worker.wait();
    say("ended");
    return code;
}
