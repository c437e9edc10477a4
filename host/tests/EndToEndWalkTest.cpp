// The whole road as a user walks it: the real program (host window, data/app.so)
// run in this process, driven only through its widgets, found by their keys, with
// the loopback sensor emulator on the sensor port.
//
// When KO_WALK_SHOTS names a folder, the main window is saved there as a PNG at
// each mode the walk visits (the pictures of the README).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTask>
#include <QCoroTimer>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QToolButton>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "DefaultSensor.h"
#include "HostProgram.h"
#include "HostWindow.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPage.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

using namespace std::chrono_literals;

namespace {

// The port the program always connects to; only this test listens on it.
constexpr quint16 kSensorPort = 10940;
// How long any one thing the walk waits for may take (sanitizer builds are slow).
constexpr auto kPatience = 60s;

// Finds widgets of the running program by their keys.
class Screen {
public:
    // The program's main window, when it is open.
    static host::HostWindow* mainWindow() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<host::HostWindow*>(w); window && window->isVisible()) return window;
        }
        return nullptr;
    }

    // The first visible widget with that object name in any open window.
    static QWidget* find(const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            if (top->objectName() == name) return top;
            for (QWidget* w : top->findChildren<QWidget*>(name)) {
                if (w->isVisible()) return w;
            }
        }
        return nullptr;
    }

    // Every visible widget with that object name, in window and child order.
    static QList<QWidget*> findAll(const QString& name) {
        QList<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            if (top->objectName() == name) found << top;
            for (QWidget* w : top->findChildren<QWidget*>(name)) {
                if (w->isVisible()) found << w;
            }
        }
        return found;
    }

    template <class T>
    static T* find(const QString& name) {
        return qobject_cast<T*>(find(name));
    }

    // The open modal dialog on top, if any.
    static QDialog* modalDialog() {
        return qobject_cast<QDialog*>(QApplication::activeModalWidget());
    }

    // Every open dialog that is not the main window.
    static QList<QDialog*> openDialogs() {
        QList<QDialog*> dialogs;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialogs << dialog;
        }
        return dialogs;
    }

    // The message lines of an open message dialog, joined by '|'.
    static QString messageLines(const QDialog* dialog) {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>(QStringLiteral("messageLine"))) texts << label->text();
        return texts.join(QLatin1Char('|'));
    }

    static QAbstractButton* buttonWithText(const QWidget* parent, const QString& text) {
        for (QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == text) return button;
        }
        return nullptr;
    }
};

// Saves pictures of the main window when KO_WALK_SHOTS asks for them.
class Shots {
public:
    Shots() : _folder(qEnvironmentVariable("KO_WALK_SHOTS")) {
        if (!_folder.isEmpty()) QDir().mkpath(_folder);
    }

    // The main window, with `dialog` drawn over it where it stands when given.
    void take(const QString& name, QWidget* dialog = nullptr) const {
        QWidget* window = Screen::mainWindow();
        if (_folder.isEmpty() || !window) return;
        QPixmap picture = window->grab();
        if (dialog) {
            QPainter painter(&picture);
            painter.fillRect(picture.rect(), QColor(0, 0, 0, 60));
            const QPoint at = dialog->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
            painter.drawPixmap(at, dialog->grab());
        }
        picture.save(QDir(_folder).filePath(name + QStringLiteral(".png")));
    }

private:
    QString _folder;
};

// The walk: each step waits for what the user would see, acts, and reports a
// failure (and ends the walk) when what it waits for does not come.
class Walk {
public:
    explicit Walk(const QString& folder) : _folder(folder) {}

    bool failed() const { return _failed; }
    QString path(const QString& name) const { return QDir(_folder).filePath(name); }

    // Polls `done` on the event loop until it holds or the patience runs out.
    template <class Condition>
    static QCoro::Task<bool> until(Condition done, std::chrono::milliseconds limit = kPatience) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) co_return false;
            co_await QCoro::sleepFor(20ms);
        }
        co_return true;
    }

    // Lets the event loop run for a while (for things that must not happen).
    static QCoro::Task<> pause(std::chrono::milliseconds time) { co_await QCoro::sleepFor(time); }

    // Records a failure and ends the program so the test can report it.
    void fail(const QString& what) {
        _failed = true;
        ADD_FAILURE() << what.toStdString() << openDialogsText().toStdString();
        abandon();
    }

    // Closes every dialog and the main window.
    static void abandon() {
        for (QDialog* dialog : Screen::openDialogs()) dialog->reject();
        if (QWidget* window = Screen::mainWindow()) window->close();
        QTimer::singleShot(0, qApp, [] { QApplication::exit(0); });
    }

    static QString openDialogsText() {
        QString text;
        for (QDialog* dialog : Screen::openDialogs()) {
            text += QStringLiteral("\n  open dialog '%1' (%2%4): %3")
                        .arg(dialog->objectName(), QString::fromLatin1(dialog->metaObject()->className()),
                             Screen::messageLines(dialog),
                             dialog == QApplication::activeModalWidget() ? QStringLiteral(", on top") : QString());
        }
        return text;
    }

    // Waits for a visible widget with that key.
    template <class T = QWidget>
    QCoro::Task<T*> widget(QString name) {
        T* found = nullptr;
        const auto present = [&] { return (found = Screen::find<T>(name)) != nullptr; };
        if (!co_await until(present)) fail(QStringLiteral("no visible widget '%1'").arg(name));
        co_return found;
    }

    // Waits for the modal dialog with that key on top.
    QCoro::Task<QDialog*> dialog(QString name) {
        QDialog* found = nullptr;
        const auto present = [&] {
            found = Screen::modalDialog();
            return found && found->isVisible() && found->objectName() == name;
        };
        if (!co_await until(present)) {
            fail(QStringLiteral("dialog '%1' did not open").arg(name));
            co_return nullptr;
        }
        co_return found;
    }

    // Waits for a message dialog on top and answers it with the button of that text.
    QCoro::Task<QString> answerMessage(QString button) {
        QDialog* found = nullptr;
        const auto present = [&] {
            found = Screen::modalDialog();
            return found && found->isVisible() && !found->findChildren<QLabel*>(QStringLiteral("messageLine")).isEmpty();
        };
        if (!co_await until(present)) {
            fail(QStringLiteral("no message to answer with '%1'").arg(button));
            co_return QString();
        }
        const QString lines = Screen::messageLines(found);
        QAbstractButton* press = Screen::buttonWithText(found, button);
        if (!press) {
            fail(QStringLiteral("message '%1' has no button '%2'").arg(lines, button));
            co_return QString();
        }
        press->click();
        co_return lines;
    }

    // Answers the open file dialog with a path (the Qt widget dialog of the host).
    QCoro::Task<bool> answerFileDialog(QString file) {
        QFileDialog* found = nullptr;
        const auto present = [&] {
            found = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            return found != nullptr && found->isVisible();
        };
        if (!co_await until(present)) {
            fail(QStringLiteral("no file dialog for %1").arg(file));
            co_return false;
        }
        // The dialog lists its folder in the background: until the file is listed, accepting
        // may leave the dialog open, so the answer is given again until it closes.
        QPointer<QFileDialog> dialog(found);
        const auto answered = [&] {
            if (!dialog || !dialog->isVisible()) return true;
            dialog->setDirectory(QFileInfo(file).absolutePath());
            dialog->selectFile(file);
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QFileInfo(file).fileName());
            }
            static_cast<QDialog*>(dialog.data())->accept();
            return !dialog || !dialog->isVisible();
        };
        if (!co_await until(answered)) {
            const QFileInfo info(file);
            fail(QStringLiteral("the file dialog does not take %1 (exists %2, folder holds %3, mode %4, dir %5)")
                     .arg(file)
                     .arg(info.exists())
                     .arg(info.dir().entryList(QDir::Files).join(QLatin1Char(',')))
                     .arg(dialog ? int(dialog->fileMode()) : -1)
                     .arg(dialog ? dialog->directory().path() : QString()));
            co_return false;
        }
        co_return true;
    }

    // Waits until no dialog is open.
    QCoro::Task<bool> noDialog() {
        const auto none = [] { return Screen::openDialogs().isEmpty(); };
        if (!co_await until(none)) {
            fail(QStringLiteral("a dialog stayed open"));
            co_return false;
        }
        co_return true;
    }

    static void click(QWidget* widget) {
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->click();
        } else {
            QTest::mouseClick(widget, Qt::LeftButton);
        }
    }

private:
    QString _folder;
    bool _failed = false;
};

class EndToEndWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(files.isValid());
        // The program's preferences go to a home of this test alone.
        savedHome = qgetenv("HOME");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toUtf8());
        ASSERT_TRUE(sensor.start(kSensorPort)) << "port 10940 on 127.0.0.1 is taken";
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
    }

    void TearDown() override {
        if (HasFailure()) {
            // What the program asked of the sensor, to tell where the walk went astray.
            std::string text;
            std::string last;
            int repeats = 0;
            const auto flush = [&] {
                if (repeats > 0) text += " " + last + (repeats > 1 ? "x" + std::to_string(repeats) : "");
            };
            for (const auto& line : sensor.receivedLines()) {
                if (line.header == last) {
                    ++repeats;
                    continue;
                }
                flush();
                last = line.header;
                repeats = 1;
            }
            flush();
            std::printf("sensor received:%s\n", text.c_str());
        }
        sensor.stop();
        qputenv("HOME", savedHome);
        if (savedConfig.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", savedConfig);
        }
    }

    // Runs the program with `script` started once its event loop runs; the exit code.
    int runProgram(const std::function<QCoro::Task<>()>& script) {
        bool finished = false;
        const auto wrapped = [&]() -> QCoro::Task<> {
            co_await script();
            finished = true;
        };
        std::optional<QCoro::Task<>> running;
        QTimer::singleShot(0, qApp, [&] { running.emplace(wrapped()); });
        const int code = host::HostProgram::run(QStringLiteral(KO_PROGRAM_DIR), {QStringLiteral("korvane-ostrel")});
        // The script sees the program gone and ends.
        QDeadlineTimer patience(std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count());
        while (!finished && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(finished) << "the walk did not end with the program";
        return code;
    }

    QTemporaryDir home;
    QTemporaryDir files;
    QByteArray savedHome;
    QByteArray savedConfig;
    emulator::SensorEmulator sensor;
    Shots shots;
};

// The operation dialog shown after the first frame, answered with one choice.
QCoro::Task<bool> chooseOperation(Walk& walk, const app::WidgetKey& choice, const Shots* shots = nullptr) {
    const app::InitialOperationKey keys;
    QDialog* dialog = co_await walk.dialog(QStringLiteral("operationSelectDialog"));
    if (!dialog) co_return false;
    if (shots) shots->take(QStringLiteral("start"), dialog);
    auto* radio = dialog->findChild<QAbstractButton*>(choice.value());
    auto* ok = dialog->findChild<QAbstractButton*>(keys.ok().value());
    if (!radio || !ok) {
        walk.fail(QStringLiteral("the operation dialog lacks %1 or OK").arg(choice.value()));
        co_return false;
    }
    radio->click();
    ok->click();
    co_return true;
}

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// "Connect": the connection dialog answered with LAN and the address typed in, then
// the start-up sequence up to the monitor.
QCoro::Task<bool> connectTo(Walk& walk, QString address, const Shots& shots) {
    const app::ConnectionSettingsDialogKey keys;
    QDialog* dialog = co_await walk.dialog(QStringLiteral("connectionDialog"));
    if (!dialog) co_return false;
    if (auto* lan = dialog->findChild<QAbstractButton*>(QStringLiteral("connectionDialog.lan"));
        lan && lan->isVisible() && lan->isEnabled()) {
        lan->click();
    }
    QWidget* field = dialog->findChild<QWidget*>(keys.ipAddress().value());
    auto* edit = field ? (qobject_cast<QLineEdit*>(field) ? qobject_cast<QLineEdit*>(field) : field->findChild<QLineEdit*>())
                       : nullptr;
    auto* connect = dialog->findChild<QAbstractButton*>(keys.connect().value());
    if (!edit || !connect) {
        walk.fail(QStringLiteral("the connection dialog lacks its address field or Connect"));
        co_return false;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, address);
    shots.take(QStringLiteral("connect"), dialog);
    connect->click();
    co_return true;
}

// The start-up sequence has ended: the status bar says online, the sensor was asked
// for scans, no dialog is left, and the monitor shows its canvases.
QCoro::Task<bool> reachMonitor(Walk& walk, emulator::SensorEmulator& sensor, const Shots& shots) {
    const app::StatusLabelKey status;
    if (!co_await walk.widget(status.online().value())) co_return false;
    const auto scanning = [&] {
        for (const char* header : {"GT", "cGT", "GR", "cGR"}) {
            if (!sensor.linesWithHeader(header).empty()) return true;
        }
        return false;
    };
    if (!co_await Walk::until(scanning)) {
        walk.fail(QStringLiteral("the start-up sequence did not start the measurement"));
        co_return false;
    }
    if (!co_await walk.noDialog()) co_return false;
    if (!co_await walk.widget(QStringLiteral("monitor.page"))) co_return false;
    QWidget* canvases = co_await walk.widget(QStringLiteral("multiMeasurementCanvas"));
    if (!canvases) co_return false;

    // A person walks in the emulated room: with each scan the canvases paint again
    // and the picture changes, again and again.
    PaintCounter counter;
    counter.watch(canvases);
    QPointer<QWidget> guard(canvases);
    for (int change = 0; change < 3; ++change) {
        const QImage before = canvases->grab().toImage();
        const int paintsBefore = counter.paints;
        const auto moved = [&] {
            return guard && counter.paints > paintsBefore && guard->grab().toImage() != before;
        };
        if (!co_await Walk::until(moved)) {
            walk.fail(QStringLiteral("the monitor does not show new scans (%1 paints)").arg(counter.paints));
            co_return false;
        }
    }
    shots.take(QStringLiteral("monitor"));
    co_return true;
}

// Switches the view mode with the side menu button of that key (the nth of the
// buttons that share it) and waits for the page of that name.
QCoro::Task<bool> visit(Walk& walk, const app::WidgetKey& button, QString page, const Shots& shots, QString shot,
                        int nth = 0) {
    const QString key = button.value();
    const auto shown = [&] { return Screen::findAll(key).size() > nth; };
    if (!co_await Walk::until(shown)) {
        walk.fail(QStringLiteral("no side menu button %1 #%2").arg(key).arg(nth));
        co_return false;
    }
    Walk::click(Screen::findAll(key).at(nth));
    if (!co_await walk.widget(page)) co_return false;
    if (!co_await walk.noDialog()) co_return false;
    shots.take(shot);
    co_return true;
}

// Presses the control of that key once it is enabled.
QCoro::Task<bool> press(Walk& walk, QString key) {
    QWidget* control = nullptr;
    const auto ready = [&] {
        control = Screen::find(key);
        return control && control->isEnabled();
    };
    if (!co_await Walk::until(ready)) {
        walk.fail(QStringLiteral("%1 is not there or not enabled").arg(key));
        co_return false;
    }
    Walk::click(control);
    co_return true;
}

// Answers every message that comes up with its first button (OK, Yes) until `done`
// holds and no dialog is left; the lines of the answered messages go to `seen`.
template <class Condition>
QCoro::Task<bool> answerUntil(Walk& walk, Condition done, QStringList* seen = nullptr) {
    const auto settled = [&] {
        if (QDialog* dialog = Screen::modalDialog(); dialog && dialog->isVisible()) {
            const auto lines = dialog->findChildren<QLabel*>(QStringLiteral("messageLine"));
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) buttons << button;
            }
            if (!lines.isEmpty() && !buttons.isEmpty()) {
                if (seen) seen->append(Screen::messageLines(dialog));
                buttons.first()->click();
            }
            return false;
        }
        return done() && Screen::openDialogs().isEmpty();
    };
    if (!co_await Walk::until(settled)) {
        walk.fail(QStringLiteral("the operation did not end as expected"));
        co_return false;
    }
    co_return true;
}

// The numeric field of the setting of that id inside `scope` (a row or a page).
QLineEdit* numericField(const QString& scope, const QString& id) {
    QWidget* parent = Screen::find(scope);
    QWidget* item = parent ? parent->findChild<QWidget*>(id) : nullptr;
    return item ? item->findChild<QLineEdit*>(QStringLiteral("numericField")) : nullptr;
}

// Raises the numeric setting of that id inside `scope` by one with its up button.
QCoro::Task<bool> stepUp(Walk& walk, QString scope, QString id) {
    QWidget* item = nullptr;
    const auto present = [&] {
        QWidget* parent = Screen::find(scope);
        item = parent ? parent->findChild<QWidget*>(id) : nullptr;
        return item && item->isVisible();
    };
    if (!co_await Walk::until(present)) {
        walk.fail(QStringLiteral("no setting %1 in %2").arg(id, scope));
        co_return false;
    }
    auto* up = item->findChild<QAbstractButton*>(QStringLiteral("numericUp"));
    if (!up) {
        walk.fail(QStringLiteral("setting %1 has no up button").arg(id));
        co_return false;
    }
    up->click();
    co_return true;
}

// Records a scan log from the monitor for a few seconds into `folder`; the log file.
QCoro::Task<QString> recordLog(Walk& walk, QString folder, const Shots& shots) {
    if (!co_await press(walk, QStringLiteral("toolBar.measure.record"))) co_return QString();
    // The logging settings: the folder is chosen through the host's folder dialog.
    QWidget* destination = nullptr;
    const auto asked = [&] {
        QDialog* dialog = Screen::modalDialog();
        if (!dialog) return false;
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (w->objectName().endsWith(QStringLiteral(".saveDestination"))) destination = w;
        }
        return destination != nullptr;
    };
    if (!co_await Walk::until(asked)) {
        walk.fail(QStringLiteral("no logging settings"));
        co_return QString();
    }
    QPointer<QDialog> settings = Screen::modalDialog();
    auto* choose = destination->findChild<QToolButton*>();
    if (!choose) {
        walk.fail(QStringLiteral("the logging settings have no folder button"));
        co_return QString();
    }
    choose->click();
    if (!co_await walk.answerFileDialog(folder)) co_return QString();
    QAbstractButton* ok = nullptr;
    const auto ready = [&] {
        ok = settings ? settings->findChild<QAbstractButton*>(QStringLiteral("settingsOk")) : nullptr;
        return ok && ok->isEnabled() && Screen::modalDialog() == settings;
    };
    if (!co_await Walk::until(ready)) {
        walk.fail(QStringLiteral("the logging settings do not take the folder"));
        co_return QString();
    }
    ok->click();

    // Recording: the status bar says so and the log file grows.
    QString file;
    const auto growing = [&] {
        const QFileInfoList logs = QDir(folder).entryInfoList({QStringLiteral("*.qlx")}, QDir::Files);
        if (logs.isEmpty()) return false;
        file = logs.first().absoluteFilePath();
        return Screen::find(app::StatusLabelKey().rec().value()) != nullptr;
    };
    if (!co_await Walk::until(growing)) {
        walk.fail(QStringLiteral("no scan log is being recorded"));
        co_return QString();
    }
    co_await Walk::pause(3s);
    shots.take(QStringLiteral("recording"));
    if (!co_await press(walk, QStringLiteral("toolBar.measure.record"))) co_return QString();
    QStringList messages;
    const auto stopped = [&] { return !messages.isEmpty() && Screen::find(app::StatusLabelKey().rec().value()) == nullptr; };
    if (!co_await answerUntil(walk, stopped, &messages)) co_return QString();
    co_return file;
}

// Opens a scan log from the operation dialog and plays it in the log player.
QCoro::Task<bool> replayLog(Walk& walk, QString file, const Shots& shots) {
    const app::InitialOperationKey operation;
    if (!co_await chooseOperation(walk, operation.playLog())) co_return false;
    if (!co_await walk.answerFileDialog(file)) co_return false;
    const auto loaded = [] { return Screen::find(app::LogPlayerKey::panel()) != nullptr; };
    if (!co_await answerUntil(walk, loaded)) co_return false;
    auto* slider = co_await walk.widget<QSlider>(app::LogPlayerKey::slider());
    if (!slider) co_return false;
    const int start = slider->value();
    if (!co_await press(walk, app::LogPlayerKey::play())) co_return false;
    QPointer<QSlider> guard(slider);
    const auto playing = [&] { return guard && guard->value() > start; };
    if (!co_await Walk::until(playing)) {
        walk.fail(QStringLiteral("the log player does not move on"));
        co_return false;
    }
    shots.take(QStringLiteral("log-player"));
    co_return true;
}

// The points of the current region of the area editor as the editor holds them, the
// trailing point last; empty when the region is not a polygon.
struct EditedRegion {
    int area = -1;
    int layer = -1;
    std::vector<qor::IntPoint> points;
};

EditedRegion editedRegion() {
    EditedRegion region;
    QWidget* window = Screen::mainWindow();
    auto* root = window ? window->findChild<app::RootPage*>() : nullptr;
    if (!root) return region;
    app::LayerDrawRecordNotifier& model = root->editState().areaModel();
    const app::EditorModePageNotifier& page = root->editState().editorPage();
    region.area = static_cast<int>(page.currentAreaId());
    region.layer = static_cast<int>(page.currentLayerIdValue());
    const qor::LayerRecord layer = model.editData(region.area, region.layer);
    if (layer.length() == 0) return region;
    if (const auto* polygon = layer[0]->as<qor::RegionPolygonRecord>()) region.points = polygon->vertices();
    return region;
}

// Drags with the left mouse button on the area editor's canvas from one point to
// another (millimetres in the sensor's frame), in small moves as a hand would. The
// canvas takes a press as a drag only once it has moved 10 pixels, so the point
// follows from there on.
QCoro::Task<bool> dragOnCanvas(Walk& walk, QPointF from, QPointF to) {
    QWidget* page = Screen::find(QStringLiteral("areaEditor"));
    canvas::MeasurementCanvas* canvas = nullptr;
    if (page) {
        for (auto* candidate : page->findChildren<canvas::MeasurementCanvas*>()) {
            if (candidate->isVisible()) {
                canvas = candidate;
                break;
            }
        }
    }
    if (!canvas || !canvas->viewPort()) {
        walk.fail(QStringLiteral("the area editor shows no canvas"));
        co_return false;
    }
    QPointer<QWidget> view(canvas->viewPort());
    const std::shared_ptr<canvas::CanvasStateNotifier> state = canvas->viewPort()->controller().canvasState();
    if (!state) {
        walk.fail(QStringLiteral("the canvas has no state"));
        co_return false;
    }
    // Where a point is on the canvas as it is drawn now (the page may still be settling).
    const auto screen = [&](QPointF at) {
        const QTransform map = state->sceneTransMat() * state->viewPortTransformation().value();
        return map.map(QPointF(at.x(), -at.y()));
    };
    static ulong clock = 1000;
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons, Qt::MouseButton button) {
        if (!view) return;
        const QPointF point = screen(at);
        QMouseEvent event(type, point, view->mapToGlobal(point), button, buttons, Qt::NoModifier);
        event.setTimestamp(clock += 50);
        QApplication::sendEvent(view, &event);
    };
    // Waits until the canvas has kept its scale and place for a moment.
    QPointF shown = screen(from);
    int steady = 0;
    const auto settled = [&] {
        const QPointF now = screen(from);
        steady = now == shown ? steady + 1 : 0;
        shown = now;
        return steady >= 10;
    };
    if (!co_await Walk::until(settled)) {
        walk.fail(QStringLiteral("the canvas does not settle"));
        co_return false;
    }
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 20; ++i) {
        co_await Walk::pause(40ms);
        send(QEvent::MouseMove, from + (to - from) * (i / 20.0), Qt::LeftButton, Qt::NoButton);
    }
    co_await Walk::pause(40ms);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton, Qt::LeftButton);
    co_await Walk::pause(100ms);
    if (!view) {
        walk.fail(QStringLiteral("the canvas went away during a drag"));
        co_return false;
    }
    co_return true;
}

// The region text the sensor stores, as far as the walk reads it: the points of a
// polygon (millimetres; resolution 1) and the far distance of every step.
struct StoredPolygon {
    bool valid = false;
    std::vector<qor::IntPoint> points;
    std::vector<int> far;
};

StoredPolygon readStoredPolygon(const std::string& text) {
    StoredPolygon stored;
    std::size_t at = 8;  // on delay, off delay, hysteresis
    const auto hex = [&](std::size_t width, bool signedValue, int& value) {
        bool negative = false;
        if (signedValue && at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
        if (at + width > text.size()) return false;
        try {
            std::size_t used = 0;
            value = std::stoi(text.substr(at, width), &used, 16);
            if (used != width) return false;
        } catch (...) {
            return false;
        }
        at += width;
        if (negative) value = -value;
        return true;
    };
    int shiftX = 0;
    int shiftY = 0;
    if (!hex(4, true, shiftX) || !hex(4, true, shiftY) || shiftX != 0 || shiftY != 0) return stored;
    if (at >= text.size() || text[at++] != 'P') return stored;
    int count = 0;
    if (!hex(3, false, count)) return stored;
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (!hex(4, true, x) || !hex(4, true, y)) return stored;
        stored.points.push_back({x, y});
    }
    if (at + 2 > text.size() || text[at] != ':') return stored;
    at += 2;  // separator and range marker
    while (at + 4 <= text.size()) {
        int far = 0;
        if (!hex(4, false, far)) return stored;
        stored.far.push_back(far);
    }
    stored.valid = true;
    return stored;
}

// The farthest distance at which a ray from the sensor at `degrees` (0 ahead, the
// sign on either side) leaves the polygon, or 0 when it misses it.
double farthestCrossing(const std::vector<qor::IntPoint>& polygon, double degrees) {
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const double dx = std::sin(angle);
    const double dy = std::cos(angle);
    double farthest = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const qor::IntPoint a = polygon[i];
        const qor::IntPoint b = polygon[(i + 1) % polygon.size()];
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double denominator = dx * ey - dy * ex;
        if (std::abs(denominator) < 1e-12) continue;
        const double t = (a.x * ey - a.y * ex) / denominator;  // along the ray
        const double u = (a.x * dy - a.y * dx) / denominator;  // along the edge
        if (t > 0 && u >= 0 && u <= 1) farthest = std::max(farthest, t);
    }
    return farthest;
}

// What the area leg of the walk saw.
struct AreaLeg {
    EditedRegion drawn;
    EditedRegion undone;
    EditedRegion redone;
    EditedRegion unwritten;
    EditedRegion readBack;
    StoredPolygon stored;
    QStringList writeMessages;
    QStringList readMessages;
};

// The area editor: a shape drawn by dragging the trailing point three times, one
// point dragged on, that drag undone and redone with the tool bar, the areas written
// to the sensor and read back.
QCoro::Task<bool> editAreas(Walk& walk, emulator::SensorEmulator& sensor, AreaLeg& leg, const Shots& shots) {
    const app::SideMenuKey side;
    if (!co_await visit(walk, side.editor(), QStringLiteral("areaEditor"), shots, QStringLiteral("area-editor-empty"))) {
        co_return false;
    }
    // The empty region holds only the trailing point, at the sensor; each drag of it
    // leaves a point where it ends and a new trailing point at the sensor.
    const auto regionIsEmpty = [] { return editedRegion().points == std::vector<qor::IntPoint>{{0, 0}}; };
    if (!co_await Walk::until(regionIsEmpty)) {
        walk.fail(QStringLiteral("the first region of the sensor's area is not empty"));
        co_return false;
    }
    for (const QPointF corner : {QPointF(-2000, 2000), QPointF(0, 4000), QPointF(2000, 2000)}) {
        if (!co_await dragOnCanvas(walk, QPointF(0, 0), corner)) co_return false;
    }
    // The far corner dragged further out: one step to undo and redo.
    if (!co_await dragOnCanvas(walk, QPointF(0, 4000), QPointF(0, 6500))) co_return false;
    leg.drawn = editedRegion();
    shots.take(QStringLiteral("area-editor"));
    if (!co_await press(walk, QStringLiteral("toolBar.edit.undo"))) co_return false;
    co_await Walk::pause(200ms);
    leg.undone = editedRegion();
    if (!co_await press(walk, QStringLiteral("toolBar.edit.redo"))) co_return false;
    co_await Walk::pause(200ms);
    leg.redone = editedRegion();

    // Written to the sensor: every message answered until the region is stored and
    // the measurement goes on.
    emulator::AreaCommands& areas = sensor.defaultSensor()->areas();
    const std::string emptyText = emulator::AreaCommands::kEmptyRegionText;
    const std::size_t scanRequests = sensor.linesWithHeader("cGT").size();
    if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return false;
    const auto written = [&] {
        const std::string text = areas.regionText(leg.redone.area, leg.redone.layer, 0);
        return text != emptyText && !leg.writeMessages.isEmpty() &&
               sensor.linesWithHeader("cGT").size() > scanRequests;
    };
    if (!co_await answerUntil(walk, written, &leg.writeMessages)) co_return false;
    const std::string text = areas.regionText(leg.redone.area, leg.redone.layer, 0);
    leg.stored = readStoredPolygon(text);

    // Read back from the sensor over a change that was not written.
    if (!co_await dragOnCanvas(walk, QPointF(0, 6500), QPointF(0, 3000))) co_return false;
    leg.unwritten = editedRegion();
    const std::size_t readsBefore = sensor.linesWithHeader("cAR").size();
    const std::size_t scansBeforeRead = sensor.linesWithHeader("cGT").size();
    if (!co_await press(walk, QStringLiteral("toolBar.sensor.readAll"))) co_return false;
    const auto read = [&] {
        return sensor.linesWithHeader("cAR").size() > readsBefore &&
               sensor.linesWithHeader("cGT").size() > scansBeforeRead;
    };
    if (!co_await answerUntil(walk, read, &leg.readMessages)) co_return false;
    co_await Walk::pause(300ms);
    leg.readBack = editedRegion();
    co_return true;
}

// Quits through the main window's close request. When the program asks whether to
// save changes first, the answer is its second button: close without saving.
QCoro::Task<bool> quit(Walk& walk) {
    QWidget* window = Screen::mainWindow();
    if (!window) co_return false;
    window->close();
    const auto closed = [] {
        if (QDialog* dialog = Screen::modalDialog(); dialog && dialog->isVisible()) {
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->isEnabled()) buttons << button;
            }
            if (buttons.size() == 3) buttons.at(1)->click();
            return false;
        }
        return Screen::mainWindow() == nullptr;
    };
    if (!co_await Walk::until(closed)) {
        walk.fail(QStringLiteral("the main window did not close"));
        co_return false;
    }
    co_return true;
}

}  // namespace

TEST_F(EndToEndWalkTest, AUserWalksTheWholeRoad) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;

    const QString project = walk.path(QStringLiteral("walk.plom"));
    const auto sensorValue = [&](const char* name) {
        const auto* parameter = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
        return parameter ? parameter->value : std::string();
    };
    const std::string onDelayBefore = sensor.model().regionValue(0, 0, "on_delay");
    const std::string skipBefore = sensorValue("scan_skip_count");
    QString onDelayShown;
    QString skipShown;
    const QString logFolder = walk.path(QStringLiteral("logs"));
    QDir().mkpath(logFolder);
    QString logFile;
    QStringList writeMessages;
    QStringList savedMessages;
    AreaLeg areaLeg;

    // First run: connect to the emulated sensor, watch the scans, change a region
    // parameter and a sensor parameter and write them, save the project.
    const auto firstRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor(), &shots)) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), shots)) co_return;
        if (!co_await reachMonitor(walk, sensor, shots)) co_return;
        if (!co_await editAreas(walk, sensor, areaLeg, shots)) co_return;

        // The region parameters and the sensor parameters share the side menu's key.
        if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                            QStringLiteral("region-parameters"))) {
            co_return;
        }
        if (!co_await stepUp(walk, QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) co_return;
        if (QLineEdit* field = numericField(QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) {
            onDelayShown = field->text();
        }
        // "Write to sensor" writes the edited page, then the measurement goes on.
        const std::size_t scanRequests = sensor.linesWithHeader("cGT").size();
        if (!co_await press(walk, QStringLiteral("toolBar.sensor.writeAll"))) co_return;
        QStringList messages;
        const auto written = [&] {
            return sensor.model().regionValue(0, 0, "on_delay") != onDelayBefore && !messages.isEmpty() &&
                   sensor.linesWithHeader("cGT").size() > scanRequests;
        };
        if (!co_await answerUntil(walk, written, &messages)) co_return;
        writeMessages = messages;

        // Back on the monitor, a scan log is recorded for a few seconds.
        if (!co_await visit(walk, side.monitor(), QStringLiteral("monitor.page"), shots, QStringLiteral("monitor-again"))) {
            co_return;
        }
        logFile = co_await recordLog(walk, logFolder, shots);
        if (logFile.isEmpty()) co_return;
        // A sensor parameter changed on its page goes into the project (not to the sensor).
        if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                            QStringLiteral("sensor-parameters"), 1)) {
            co_return;
        }
        if (!co_await stepUp(walk, QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) co_return;
        if (QLineEdit* field = numericField(QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) {
            skipShown = field->text();
        }

        // Save as: the host's save dialog takes the path.
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(project)) co_return;
        QStringList saveMessages;
        const auto saved = [&] { return QFile::exists(project) && !saveMessages.isEmpty(); };
        if (!co_await answerUntil(walk, saved, &saveMessages)) co_return;
        savedMessages = saveMessages;

        if (!co_await visit(walk, side.options(), QStringLiteral("optionPage"), shots, QStringLiteral("options"))) {
            co_return;
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(firstRun), 0);
    ASSERT_FALSE(walk.failed());
    // One step up on the page is one step more in the sensor; the sensor parameter
    // changed after the write stays in the project only.
    EXPECT_EQ(std::stoi(sensor.model().regionValue(0, 0, "on_delay"), nullptr, 16),
              std::stoi(onDelayBefore, nullptr, 16) + 1);
    EXPECT_EQ(sensorValue("scan_skip_count"), skipBefore);
    EXPECT_EQ(skipShown, QString::number(std::stoi(skipBefore, nullptr, 16) + 1));
    EXPECT_EQ(writeMessages, QStringList{QStringLiteral("Successfully wrote the all settings.")});
    EXPECT_EQ(savedMessages, QStringList{QStringLiteral("Project is saved successfully.")});

    // The area leg: four drags made three points and moved one; undo took the last
    // drag back, redo gave it again; the sensor stores the polygon the editor showed,
    // with ranges that follow its outline, and reading it back gives the same points.
    const auto near = [](qor::IntPoint p, qor::IntPoint q) { return std::abs(p.x - q.x) <= 60 && std::abs(p.y - q.y) <= 60; };
    ASSERT_EQ(areaLeg.drawn.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.drawn.points[0], {-2000, 2000}));
    EXPECT_TRUE(near(areaLeg.drawn.points[1], {0, 6500}));
    EXPECT_TRUE(near(areaLeg.drawn.points[2], {2000, 2000}));
    EXPECT_EQ(areaLeg.drawn.points[3], (qor::IntPoint{0, 0}));
    ASSERT_EQ(areaLeg.undone.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.undone.points[1], {0, 4000}));
    EXPECT_EQ(areaLeg.redone.points, areaLeg.drawn.points);
    EXPECT_EQ(areaLeg.writeMessages.size(), 1) << areaLeg.writeMessages.join('|').toStdString();
    ASSERT_TRUE(areaLeg.stored.valid);
    EXPECT_EQ(areaLeg.stored.points, areaLeg.drawn.points);
    // Steps 0 to 800, 2880 to a turn, step 400 straight ahead.
    ASSERT_EQ(areaLeg.stored.far.size(), 801u);
    for (const int step : {400, 300, 500, 200, 600, 90, 710, 20, 780}) {
        const double degrees = (step - 400) * 360.0 / 2880.0;
        const double expected = std::max(farthestCrossing(areaLeg.drawn.points, degrees),
                                          farthestCrossing(areaLeg.drawn.points, -degrees));
        const double tolerance = std::max(20.0, 0.01 * expected);
        EXPECT_NEAR(areaLeg.stored.far[step], expected, tolerance) << "step " << step;
    }
    ASSERT_EQ(areaLeg.unwritten.points.size(), 4u);
    EXPECT_TRUE(near(areaLeg.unwritten.points[1], {0, 3000}));
    EXPECT_EQ(areaLeg.readBack.points, areaLeg.drawn.points);

    // Second run, without the sensor: open the project and find the values as saved.
    sensor.stop();
    QString onDelayOpened;
    EditedRegion regionOpened;
    QString skipOpened;
    QString modelShown;
    bool modelFits = false;
    const auto secondRun = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.openProject())) co_return;
        if (!co_await walk.answerFileDialog(project)) co_return;
        const auto opened = [] { return Screen::find(QStringLiteral("statusBar")) != nullptr; };
        if (!co_await answerUntil(walk, opened)) co_return;
        if (!co_await visit(walk, side.parameters(), QStringLiteral("regionParameter"), shots,
                            QStringLiteral("region-parameters-opened"))) {
            co_return;
        }
        if (QLineEdit* field = numericField(QStringLiteral("regionParameter.row.0"), QStringLiteral("on_delay"))) {
            onDelayOpened = field->text();
        }
        regionOpened = editedRegion();
        // The status bar names the project's model in full.
        if (QWidget* model = Screen::find(app::StatusLabelKey().model().value())) {
            for (QLabel* label : model->findChildren<QLabel*>()) {
                if (label->text().isEmpty()) continue;
                modelShown = label->text();
                modelFits = label->width() >= label->fontMetrics().horizontalAdvance(label->text());
            }
        }
        if (!co_await visit(walk, side.parameters(), QStringLiteral("sensorParameter"), shots,
                            QStringLiteral("sensor-parameters-opened"), 1)) {
            co_return;
        }
        if (QLineEdit* field = numericField(QStringLiteral("sensorParameter"), QStringLiteral("scan_skip_count"))) {
            skipOpened = field->text();
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(secondRun), 0);
    ASSERT_FALSE(walk.failed());
    EXPECT_EQ(onDelayOpened, onDelayShown);
    EXPECT_EQ(regionOpened.points, areaLeg.drawn.points);
    EXPECT_EQ(modelShown, QStringLiteral("Model : KRX-62TBN"));
    EXPECT_TRUE(modelFits);
    EXPECT_EQ(skipOpened, skipShown);

    // Third run: the recorded scan log plays in the log player.
    const auto thirdRun = [&]() -> QCoro::Task<> {
        if (!co_await replayLog(walk, logFile, shots)) co_return;
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(thirdRun), 0);
    ASSERT_FALSE(walk.failed());
}
