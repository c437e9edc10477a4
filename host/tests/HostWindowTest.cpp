/*
 * Tests the host's window from its small helpers up to a whole program run. The stub app in
 * KO_STUB_HOST_DIR keeps what the host handed it in a record, which the test fetches through a
 * symbol of the same library; requests then go over the engine's messenger just as the app would
 * send them. One test loads the real program instead and drives it through its dialogs and key
 * events. A window is usable only after createAndShow has returned true, and close releases its
 * services and engine, so the checks on them stand between those two calls.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QKeyEvent>
#include <QLibrary>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "ChannelName.h"
#include "Engine.h"
#include "FileAccessorImpl.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "InputMethodKeyFilter.h"
#include "MessageChannel.h"
#include "ViewController.h"
#include "platform/Dpi.h"
#include "platform/InputMethodContext.h"
#include "stub_app/StubAppRecord.h"
#include "support/ChannelProbe.h"
#include "support/FakeDialogProvider.h"

using engine::CodecValue;
using List = engine::CodecValue::List;

namespace {

// Opens the library file the engine has loaded, so the symbol leads to the record of the running
// stub and not to a second one. QLibrary does not unload in its destructor, so the pointer
// outlives the local object. Null when the symbol cannot be resolved.
StubAppRecord* stubRecord() {
    QLibrary library(QStringLiteral(KO_STUB_HOST_DIR "/data/app.so"));
    auto function = reinterpret_cast<StubAppRecordFunction>(library.resolve("stub_app_record"));
    return function ? function() : nullptr;
}

// The arguments also steer the stub: with --no-root it gives no root widget and createAndShow
// fails.
engine::EngineProject stubProject(std::vector<std::string> arguments = {}) {
    return engine::EngineProject::standard(KO_STUB_HOST_DIR, std::move(arguments));
}

// The expected names are compared for equality with the bound ones, so a channel too many fails as
// well as one too few. A new service operation has to be added here. The list is sorted because
// the order of binding does not matter.
std::vector<QString> serviceChannels() {
    std::vector<QString> names;
    for (const char* op : {"create", "mvFile", "dropWrites", "write", "displayFileDialog", "displaySaveFileDialog",
                           "simpleRead", "readUntil", "read", "cancelReading", "fetch", "readText", "fetchText",
                           "getFileSize"}) {
        names.push_back(engine::ChannelName::of("FileAccessor", op));
    }
    names.push_back(engine::ChannelName::of("DirectoryAccessor", "displayDialog"));
    names.push_back(engine::ChannelName::of("StorageAccessor", "getFreeSpaceMB"));
    names.push_back(engine::ChannelName::of("ImeHandler", "disableIME"));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(Dpi, WindowRectangleScalesWithTheMonitorDpiTruncated) {
    const struct {
        int dpi;
        QRect expected;
    } cases[] = {
        {96, QRect(10, 10, 1280, 720)},
        {120, QRect(12, 12, 1600, 900)},
        {144, QRect(15, 15, 1920, 1080)},
        {100, QRect(10, 10, 1333, 750)},  // 10.41 and 1333.3 truncated
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host::platform::Dpi::scaledWindowRect({10, 10}, {1280, 720}, c.dpi), c.expected) << c.dpi;
    }
}

// Either code is enough by itself: 0x15 closes with scan code 0x00, and 0x41 closes with 0x70 but
// not with 0x1E. The last two rows hold direct neighbours of listed values (0x14 and 0x71, 0x1A
// and 0xF2), so a match that is one too wide fails.
TEST(InputMethodKeys, TheListedKeysSwitchTheInputMethodOff) {
    const struct {
        std::uint32_t virtualKey;
        std::uint8_t scanCode;
        bool closes;
    } cases[] = {
        {0x15, 0x00, true},  {0x19, 0x00, true},  {0xE5, 0x00, true},  {0x41, 0x70, true},
        {0x41, 0xF3, true},  {0x41, 0x1E, false}, {0x14, 0x71, false}, {0x1A, 0xF2, false},
    };
    for (const auto& c : cases) {
        // The scan code is widened to int because a stream would print an 8-bit value as a
        // character.
        EXPECT_EQ(host::InputMethodKeyFilter::closesInputMethod(c.virtualKey, c.scanCode), c.closes)
            << std::hex << c.virtualKey << " " << int(c.scanCode);
    }
}

TEST(InputMethodKeys, TheFilterSwitchesOffBeforeTheKeyIsProcessed) {
    QLineEdit field;
    std::vector<QString> textAtDisable;
    // The callback notes the field's text at the moment it is called; that text is what proves the
    // order of switching off and typing.
    host::InputMethodKeyFilter filter([&] { textAtDisable.push_back(field.text()); });
    field.installEventFilter(&filter);
    // This constructor leaves the native codes at 0, so the filter has to go by the Qt key here.
    QKeyEvent kanji(QEvent::KeyPress, Qt::Key_Kanji, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(&field, &kanji);
    ASSERT_EQ(textAtDisable.size(), 1u);
    EXPECT_EQ(textAtDisable[0], QString());        // switched off first
    EXPECT_EQ(field.text(), QStringLiteral("k"));  // then the key is processed as usual
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&field, &letter);
    EXPECT_EQ(textAtDisable.size(), 1u);
    EXPECT_EQ(field.text(), QStringLiteral("ka"));
}

TEST(HostWindow, CreatesTheViewRegistersPluginsInOrderAndBindsEveryServiceChannel) {
    // Shared with the window, so that the test can still set the answer after the window has been
    // built.
    auto dialogs = std::make_shared<FakeDialogProvider>();
    QTemporaryDir dir;
    {
        host::HostWindow window(stubProject({"--flag", "\xE6\x97\xA5"}), {dialogs, nullptr, {}});
        ASSERT_TRUE(window.createAndShow("Korvane Ostrel", {10, 10}, {1280, 720})) << window.errorString().toStdString();
        engine::Engine* engine = window.viewController()->engine();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->plugins().registrations(),
                  (std::vector<std::string>{"ScreenInformation", "BluetoothLowEnergy", "UrlLauncher", "WindowManagement"}));
        EXPECT_EQ(engine->messenger().boundChannels(), serviceChannels());
        // The asked place and size where the screen has room; otherwise the window, frame
        // included, is kept inside the usable screen.
        const QRect available = window.screen()->availableGeometry();
        // The asked rectangle ends at 1290 x 730, which leaves 10 and 50 pixels inside 1300 x 780.
        // A panel at the top or left of the screen also leads to the other branch, since the probe
        // starts at 0,0.
        if (available.contains(QRect(0, 0, 1300, 780))) {
            EXPECT_EQ(window.geometry(), QRect(10, 10, 1280, 720));
        } else {
            EXPECT_TRUE(available.contains(window.frameGeometry())) << available.width() << "x" << available.height();
        }

        StubAppRecord* record = stubRecord();
        ASSERT_NE(record, nullptr);
        // The same object, not an equal one: the calls below reach the host's handlers only
        // through the engine's own messenger.
        EXPECT_EQ(record->messenger, &engine->messenger());
        EXPECT_EQ(record->arguments, (std::vector<std::string>{"--flag", "\xE6\x97\xA5"}));
        EXPECT_EQ(record->dataFolder, std::string(KO_STUB_HOST_DIR) + "/data");
        EXPECT_EQ(window.centralWidget(), record->root);

        // The stub plays `app` over the real channels: write, read back, a dialog.
        engine::Messenger& messenger = *record->messenger;
        const std::string path = dir.filePath("p.plom").toStdString();
        EXPECT_EQ(probe::call(messenger, "FileAccessor", "write", List{path, "x=1\n"}), CodecValue(List{true}));
        // The outer list wraps the reply and the inner one holds the lines; the line feed after
        // x=1 gives no second, empty line.
        EXPECT_EQ(probe::call(messenger, "FileAccessor", "simpleRead", List{path}), CodecValue(List{List{"x=1"}}));
        std::vector<std::string> order;
        // The channel object is a temporary; the handler stays with the messenger and runs during
        // the dialog call below.
        engine::MessageChannel(&messenger, engine::ChannelName::of("IFileAccessorCallback", "onFinished"))
            .setHandler([&](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
                order.push_back("callback " + in.value->asList().at(1).asString());
                respond(List{});
            });
        dialogs->answer = path;
        probe::call(messenger, "FileAccessor", "displayFileDialog", List{"plom", ""});
        // Added only once the call has returned, so its place in the list shows that the callback
        // came before the reply.
        order.push_back("reply");
        EXPECT_EQ(order, (std::vector<std::string>{"callback " + path, "reply"}));

        // The view covers the whole client area, also after a resize.
        window.resize(900, 500);
        QApplication::processEvents();
        EXPECT_EQ(record->root->geometry(), window.clientRect());

        // A changed system font makes the engine reload the fonts.
        QEvent fontChange(QEvent::ApplicationFontChange);
        QApplication::sendEvent(&window, &fontChange);
        EXPECT_EQ(engine->fontReloadCount(), 1);

        // A background reading is still running when the window closes.
        std::string big;
        for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
        const std::string log = dir.filePath("big.qlx").toStdString();
        EXPECT_EQ(probe::call(messenger, "FileAccessor", "write", List{log, big}), CodecValue(List{true}));
        // The reply holds null and no lines: read only starts the background reading.
        EXPECT_EQ(probe::call(messenger, "FileAccessor", "read", List{log}), CodecValue(List{CodecValue()}));

        // Closing releases the services (the line reader is stopped and joined) and
        // then the engine, at once.
        window.close();
        // No events are processed between close and these checks, so the release has to happen
        // inside close itself.
        EXPECT_EQ(window.fileAccessor(), nullptr);
        EXPECT_EQ(window.imeHandler(), nullptr);
        EXPECT_EQ(window.viewController(), nullptr);
        EXPECT_EQ(window.centralWidget(), nullptr);
    }
}

TEST(HostWindow, NoRootWidgetMeansNoPluginAndNoChannel) {
    host::HostWindow window(stubProject({"--no-root"}));
    EXPECT_FALSE(window.createAndShow("Korvane Ostrel", {10, 10}, {1280, 720}));
    // The engine did start here; it is the missing root that stops createAndShow before plugins
    // and channels are set up. In the test below there is no engine at all.
    ASSERT_NE(window.viewController(), nullptr);
    engine::Engine* engine = window.viewController()->engine();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->plugins().registrations().empty());
    EXPECT_TRUE(engine->messenger().boundChannels().empty());
    EXPECT_EQ(window.fileAccessor(), nullptr);
}

TEST(HostWindow, MissingAppMeansNoEngine) {
    QTemporaryDir dir;
    // The folder is empty, so there is no data/app.so below it to load.
    host::HostWindow window(engine::EngineProject::standard(dir.path().toStdString(), {}));
    EXPECT_FALSE(window.createAndShow("Korvane Ostrel", {10, 10}, {1280, 720}));
    EXPECT_EQ(window.viewController()->engine(), nullptr);
    EXPECT_TRUE(window.errorString().contains("app.so"));
    EXPECT_EQ(window.fileAccessor(), nullptr);
}

TEST(HostProgram, ExitCodeOneWhenAppGivesNoRootAndZeroWhenTheWindowCloses) {
    EXPECT_EQ(host::HostProgram::runWithAppArguments(KO_STUB_HOST_DIR, {"--no-root"}), 1);

    const int windowsBefore = host::Win32Window::liveWindowCount();
    int windowsDuring = 0;
    // Queued before the run, the timer fires once the program's event loop turns, when the window
    // already exists. Closing the window is what lets the run below return.
    QTimer::singleShot(0, [&] {
        windowsDuring = host::Win32Window::liveWindowCount();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<host::HostWindow*>(w)) window->close();
        }
    });
    EXPECT_EQ(host::HostProgram::runWithAppArguments(KO_STUB_HOST_DIR, {}), 0);
    // Compared with the count from before the run, so other windows alive in the process do not
    // disturb the result.
    EXPECT_EQ(windowsDuring, windowsBefore + 1);
    EXPECT_EQ(host::Win32Window::liveWindowCount(), windowsBefore);
}

namespace {

// Runs the event loop until `done` holds or ten seconds have passed.
bool runUntil(const std::function<bool()>& done) {
    QDeadlineTimer patience(10000);
    while (!done() && !patience.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met by the last round of events still counts after the time
    // is up. The condition is called many times and has to bear that.
    return done();
}

// Looks the dialog up afresh by name and skips hidden ones, so null means closed, hidden or
// deleted alike. That lets callers wait for a dialog to go without touching a pointer that may be
// stale.
QDialog* visibleDialog(const QString& name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(top);
        if (dialog && dialog->isVisible() && dialog->objectName() == name) return dialog;
    }
    return nullptr;
}

// The focus may be on a widget deep inside the page, so the search climbs the parents. Without a
// focus widget the answer is false.
bool focusInRootPage() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->objectName() == QStringLiteral("rootPage")) return true;
    }
    return false;
}

}  // namespace

// The real program's window: its start dialog closed by the window's close button leaves
// the keyboard with the page, so a shortcut acts without a click into the window.
TEST(HostWindow, TheKeyboardIsWithThePageOnceTheStartDialogIsClosed) {
    QTemporaryDir home;
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    // Set before the window is built, so the program finds an empty configuration folder and the
    // user's own settings stay out of the test.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    {
        host::HostWindow window(engine::EngineProject::standard(KO_PROGRAM_DIR, {}));
        ASSERT_TRUE(window.createAndShow("Korvane Ostrel", {10, 10}, {1280, 720})) << window.errorString().toStdString();
        QDialog* start = nullptr;
        ASSERT_TRUE(runUntil([&] { return (start = visibleDialog(QStringLiteral("operationSelectDialog"))) != nullptr; }));
        start->windowHandle()->close();  // as by the close button of its frame
        ASSERT_TRUE(runUntil([&] { return !visibleDialog(QStringLiteral("operationSelectDialog")); }));
        // The window system activates the main window again.
        window.activateWindow();
        EXPECT_TRUE(runUntil(focusInRootPage));

        // With no focus widget the keys go to the window, so a lost focus shows as a failed
        // expectation and not as a null receiver.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        // The press may have moved the focus, so the receiver is looked up again.
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
        QDialog* connection = nullptr;
        // An expectation, not an assertion: the closing of the window and the restoring of the
        // environment below must run even if the dialog does not come.
        EXPECT_TRUE(runUntil([&] { return (connection = visibleDialog(QStringLiteral("connectionDialog"))) != nullptr; }));
        if (connection) connection->reject();
        runUntil([&] { return !visibleDialog(QStringLiteral("connectionDialog")); });
        window.close();
    }
    // qgetenv gives an empty array for an unset variable, which is then removed again instead of
    // being set to nothing. The window is destroyed by now, so its closing still used the
    // temporary folder.
    if (savedConfig.isEmpty()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
}
