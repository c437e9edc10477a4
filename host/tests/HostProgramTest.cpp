#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <QWidget>

#include "HostProgram.h"
#include "HostWindow.h"

using host::HostProgram;

TEST(HostProgram, DataFolderIsResolvedAgainstTheExecutableFolder) {
    EXPECT_EQ(HostProgram::dataFolder("/opt/ko/bin"), QStringLiteral("/opt/ko/bin/data"));
    EXPECT_TRUE(HostProgram::dataFolder("relative").startsWith('/'));
}

TEST(HostProgram, AppArgumentsDropTheProgramPathAndKeepOrderAsUtf8) {
    EXPECT_TRUE(HostProgram::appArguments({"/bin/korvane-ostrel"}).empty());
    const auto args = HostProgram::appArguments({"/bin/korvane-ostrel", "one", QString::fromUtf8("日本語"), ""});
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "one");
    EXPECT_EQ(args[1], "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E");
    EXPECT_EQ(args[2], "");
}

TEST(HostProgram, MissingAppEndsWithExitCodeOneAndOneLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("korvane-ostrel");
    ASSERT_TRUE(QFile::copy(KO_PROGRAM_PATH, copy));
    QFile::setPermissions(copy, QFile::permissions(KO_PROGRAM_PATH));

    QProcess process;
    process.setWorkingDirectory(KO_PROGRAM_DIR);  // a data/ here must not be used
    process.start(copy, {});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(out.contains("app.so")) << out.toStdString();
    EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
}

TEST(HostProgram, OpensTheMainWindowAndEndsWithZeroWhenItIsClosed) {
    QString title;
    QRect geometry;
    QRect frame;
    QRect available;
    QString rootName;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<host::HostWindow*>(w)) {
                title = window->windowTitle();
                geometry = window->geometry();
                frame = window->frameGeometry();
                available = window->screen()->availableGeometry();
                QWidget* root = window->centralWidget();
                rootName = root ? root->objectName() : QString();
                if (root && root->findChild<QWidget*>(QStringLiteral("rootPage"))) rootName += QStringLiteral("/rootPage");
                window->close();
            }
        }
    });
    const int code = HostProgram::run(KO_PROGRAM_DIR, {"korvane-ostrel", "x"});
    EXPECT_EQ(code, 0);
    // The application names its view mode after the product name.
    EXPECT_TRUE(title.startsWith(QStringLiteral("Korvane Ostrel"))) << title.toStdString();
    // The opening size where the screen has room for it; otherwise the window keeps to the
    // screen down to the program's minimum size of 1024 x 600.
    if (available.contains(QRect(0, 0, 1300, 780))) {
        EXPECT_EQ(geometry, QRect(10, 10, 1280, 720));
    } else {
        EXPECT_GE(frame.left(), available.left());
        EXPECT_GE(frame.top(), available.top());
        EXPECT_LE(geometry.width(), std::max(available.width(), 1024));
        EXPECT_LE(geometry.height(), std::max(available.height(), 600));
    }
    EXPECT_EQ(rootName, QStringLiteral("appWidget/rootPage"));
}

#include "platform/CommandLine.h"

TEST(CommandLine, ArgumentsAfterTheProgramPathWithInvalidUtf8AsEmpty) {
    const char* argv[] = {"/bin/korvane-ostrel", "one", "\xE6\x97\xA5\xE6\x9C\xAC", "bad\xFF", "\xC0\xAF", "", "last"};
    const auto args = host::platform::CommandLine::appArguments(7, argv);
    EXPECT_EQ(args, (std::vector<std::string>{"one", "\xE6\x97\xA5\xE6\x9C\xAC", "", "", "", "last"}));
    EXPECT_TRUE(host::platform::CommandLine::appArguments(1, argv).empty());
    EXPECT_FALSE(host::platform::CommandLine::isValidUtf8("\xED\xA0\x80"));  // a surrogate
    EXPECT_FALSE(host::platform::CommandLine::isValidUtf8("\xE6\x97"));      // cut short
    EXPECT_TRUE(host::platform::CommandLine::isValidUtf8("\xF0\x9F\x98\x80"));
}

// The window is closed while a recording's batches and a project save wait for a slow
// disk, in a process of its own: the process ends by itself, with exit code 0, and
// every write it had taken is in its file, in order. (The replies still queued when the
// application object goes once held the process for ever.) When the recording's end
// has taken back what the disk had not written of its log (its disk gave up on), the
// process ends without waiting for those writes and the log holds nothing of them, not
// even of the one the disk was busy with; the project is written all the same.
TEST(HostProgram, EndsWhenClosedWithWritesPendingAndWritesWhatItTook) {
    const int records = 5;
    QByteArray all;
    for (int i = 0; i < records; ++i) all += "record " + QByteArray::number(i) + "\r\n";
    const struct {
        const char* name;
        QStringList more;
        const char* said;
        QByteArray log;
    } cases[] = {{"written", {}, "closing", all}, {"taken back", {QStringLiteral("drop")}, "taken back: 5", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(KO_PENDING_WRITE_EXIT_PATH, QStringList{dir.path(), QString::number(records)} + c.more);
        ASSERT_TRUE(process.waitForStarted(60000));
        const bool ended = process.waitForFinished(120000);
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        if (!ended) {
            process.kill();
            process.waitForFinished(60000);
        }
        ASSERT_TRUE(ended) << "the process did not end; it said: " << out.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(c.said)) << out.toStdString();
        EXPECT_FALSE(out.contains("not written")) << out.toStdString();

        QFile log(dir.filePath("log.qlx"));
        EXPECT_EQ(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray(), c.log);
        QFile project(dir.filePath("project.plom"));
        ASSERT_TRUE(project.open(QIODevice::ReadOnly));
        EXPECT_EQ(project.readAll(), "project\r\n");
    }
}

#include <QStandardPaths>

// The whole program on an X server: a new project is saved and the window is asked to
// close once, as the frame's close button asks it, while the file is being written on a
// slow disk or while the saved message is up (a modal dialog, which made the window drop
// the request and stay open). The process ends by itself with exit code 0, and the project
// file holds all the disk was handed.
TEST(HostProgram, ClosedOnceDuringASaveEndsWithTheFileWhole) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    ASSERT_FALSE(xvfb.isEmpty()) << "xvfb-run is needed (package xvfb)";
    for (const QString& mode : {QStringLiteral("writing"), QStringLiteral("message")}) {
        SCOPED_TRACE(mode.toStdString());
        QTemporaryDir dir;
        QTemporaryDir home;
        ASSERT_TRUE(dir.isValid() && home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        // The X keyboard library reads its keymap names past their ends with strndup, which
        // the strict string checks take for an overflow; every other check stays.
        if (environment.contains(QStringLiteral("ASAN_OPTIONS"))) {
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        }
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(xvfb, {QStringLiteral("-a"), QStringLiteral(KO_CLOSE_DURING_SAVE_PATH), dir.path(), mode});
        ASSERT_TRUE(process.waitForStarted(60000));
        const bool ended = process.waitForFinished(180000);
        if (!ended) {
            process.kill();
            process.waitForFinished(60000);
        }
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        ASSERT_TRUE(ended) << "the process did not end; it said: " << out.toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << out.toStdString() << process.readAllStandardError().toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("closing\n"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("ended\n"))) << out.toStdString();

        QFile handed(dir.filePath(QStringLiteral("handed.plom")));
        QFile project(dir.filePath(QStringLiteral("project.plom")));
        ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
        ASSERT_TRUE(project.open(QIODevice::ReadOnly));
        const QByteArray expected = handed.readAll();
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(project.readAll(), expected);
    }
}
