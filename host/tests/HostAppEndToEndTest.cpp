// The real clients of `app` against the real native services of the host, over
// one messenger, with a fake dialog provider.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>

#include "Channel/FileAccessor.h"
#include "DirectoryAccessorImpl.h"
#include "FileAccessorImpl.h"
#include "Hardware/HardwareAccessor.h"
#include "ImeHandlerImpl.h"
#include "Messenger.h"
#include "StorageAccessorImpl.h"
#include "platform/InputMethodContext.h"
#include "support/ChannelProbe.h"
#include "support/FakeDialogProvider.h"

namespace {

class CountingInputMethod : public host::platform::InputMethodContext {
public:
    void close(QWidget*) override { ++closes; }
    int closes = 0;
};

class HostAppEndToEndTest : public testing::Test {
protected:
    HostAppEndToEndTest() {
        host::FileAccessor::bindChannels(&messenger, &files);
        host::DirectoryAccessor::bindChannels(&messenger, &folders);
        host::StorageAccessor::bindChannels(&messenger, &storage);
        host::ImeHandler::bindChannels(&messenger, &ime);
    }
    QString path(const char* name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QWidget window;
    engine::Messenger messenger;
    FakeDialogProvider dialogs;
    CountingInputMethod inputMethod;
    host::FileAccessorImpl files{&window, &messenger, &dialogs};
    host::DirectoryAccessorImpl folders{&window, &messenger, &dialogs};
    host::StorageAccessorImpl storage;
    host::ImeHandlerImpl ime{&window, &inputMethod};
    app::HardwareAccessor hardware{&messenger};
};

}  // namespace

TEST_F(HostAppEndToEndTest, ProjectFilesAreWrittenAndReadThroughTheHost) {
    const QString project = path(QString::fromUtf8("プロジェクト.plom").toUtf8().constData());
    EXPECT_TRUE(QCoro::waitFor(hardware.write(project, "[Sensor]\r\nmodel=X\r\n[Area]\r\n")));
    EXPECT_EQ(QCoro::waitFor(hardware.simpleRead(project)), (QStringList{"[Sensor]", "model=X", "[Area]"}));
    EXPECT_EQ(QCoro::waitFor(hardware.readUntil(project, "[Area]")), (QStringList{"[Sensor]", "model=X"}));
    EXPECT_EQ(QCoro::waitFor(hardware.getFileSize(project)), 27);
    EXPECT_EQ(QCoro::waitFor(hardware.createFile(dir.path(), "a.qlx")), dir.path() + "/a.qlx");
    EXPECT_EQ(QCoro::waitFor(hardware.createFile(path("missing"), "a.qlx")), "");
    EXPECT_TRUE(QCoro::waitFor(hardware.moveFile()));
    EXPECT_GE(QCoro::waitFor(hardware.getFreeSpace(path("a.qlx"))), 0);
}

TEST_F(HostAppEndToEndTest, DialogsAnswerThroughTheirCallbacks) {
    dialogs.answer = path("chosen.plom").toStdString();
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("plom", "Open project")), path("chosen.plom"));
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), path("chosen.plom"));
    dialogs.answer = dir.path().toStdString();
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), dir.path());
    dialogs.answer.reset();  // the user cancels
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("qlx")), "");
    EXPECT_EQ(QCoro::waitFor(hardware.showSaveDialog()), "");
    EXPECT_EQ(QCoro::waitFor(hardware.selectDirectory()), "");
    dialogs.answer = "/never";
    EXPECT_EQ(QCoro::waitFor(hardware.selectFile("txt")), "");  // an unknown kind shows no dialog
    ASSERT_EQ(dialogs.requests.size(), 6u);
    EXPECT_EQ(dialogs.requests[0].title, "Open project");
    EXPECT_EQ(dialogs.requests[3].filter, "QLX Files (*.qlx)");
}

TEST_F(HostAppEndToEndTest, AScanLogIsAppendedAndStreamedBack) {
    const QString log = path("scan.qlx");
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(QCoro::waitFor(hardware.write(log, QStringLiteral("record %1\r\n").arg(i))));
    }
    const app::FileAccessor reader(&messenger);
    QCoro::waitFor(reader.read(log));
    QStringList lines;
    ASSERT_TRUE(probe::spinUntil([&] {
        lines += QCoro::waitFor(reader.fetch());
        return !lines.isEmpty() && lines.back() == "\n\n";
    }));
    EXPECT_EQ(lines, (QStringList{"record 0", "record 1", "record 2", "\n\n"}));
    QCoro::waitFor(reader.cancelReading());
    QCoro::waitFor(hardware.disableIME());
    EXPECT_EQ(inputMethod.closes, 1);
}

// A scan log whose header is followed by hundreds of megabytes without a line end
// (sparse, so it takes no disk): the header read and the background reading both end
// at the overlong line, the reading with the error marker.
TEST_F(HostAppEndToEndTest, AScanLogWithoutLineEndsIsRefusedWithoutStallingTheWindow) {
    const QString log = path("endless.qlx");
    ASSERT_TRUE(QCoro::waitFor(hardware.write(log, "[model]\r\nKRX-62TBN\r\n")));
    ASSERT_EQ(truncate(QFile::encodeName(log).constData(), 256L << 20), 0);

    EXPECT_EQ(QCoro::waitFor(hardware.readUntil(log, "[timestamp]")), (QStringList{"[model]", "KRX-62TBN"}));
    const app::FileAccessor reader(&messenger);
    QCoro::waitFor(reader.read(log));
    QStringList lines;
    ASSERT_TRUE(probe::spinUntil([&] {
        lines += QCoro::waitFor(reader.fetch());
        return !lines.isEmpty() && lines.back() == "\n\n";
    }));
    EXPECT_EQ(lines, (QStringList{"[model]", "KRX-62TBN", "\n", "\n\n"}));
}
