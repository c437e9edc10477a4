// A value typed into a field that still holds the keyboard focus, then a command by its
// shortcut: the program saves and writes the value the field shows, as it does after a
// click that takes the focus, and its message tells what happened. Driven in the real
// window against the loopback sensor, with the project files in a folder of the test.
// Also: a project file opened before a sensor connection is not overwritten by Save
// once the pages hold the sensor's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <functional>
#include <ostream>
#include <map>
#include <string>

#include "DefaultSensor.h"
#include "Messenger.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/DialogAnswers.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

const QString kFocusedFieldSaved = QStringLiteral("Project is saved successfully.");
const QString kFocusedFieldWritten = QStringLiteral("Successfully wrote the all settings.");
const QString kFocusedFieldNothingToWrite = QStringLiteral("Settings have not been changed.");

class FocusedFieldCommandTest;

// A field of an editing page, its page, what to put in the pages first, and two values to type.
struct FocusedFieldCase {
    const char* name;
    ViewMode mode;
    // Edits made before the page is shown (none: the pages as read from the sensor).
    std::function<void(FocusedFieldCommandTest&)> prepare;
    // The field on screen, with the keyboard focus in it.
    std::function<QLineEdit*(FocusedFieldCommandTest&)> focus;
    QString written;
    QString saved;
    // What the sensor holds of the field after the write (none: only the whole comparison).
    std::function<void(FocusedFieldCommandTest&)> checkWritten;
};

class FocusedFieldCommandTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);
        openApp();
    }

public:
    void openApp() { openWindow({.messenger = &messenger}); }

    // Connects through the menu; a question on the way is answered with its first button (the
    // sensor's values replace the pages' edits).
    void connect() {
        ASSERT_TRUE(shelltest::startConnectingByMenu(root(), QStringLiteral("127.0.0.1")));
        QStringList shown;
        const bool measuring = shelltest::runUntil([&] {
            if (auto dialog = answerDialog(0, 50)) shown << dialog->lines;
            return shelltest::waitForMonitorMeasuring(root(), 100);
        }, 60000);
        ASSERT_TRUE(measuring) << shown.join('|').toStdString();
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    // Region 0 of area 0, layer 0 in the area editor, the other regions empty.
    void placeRegion(qor::RegionPtr region) {
        LayerDrawRecordNotifier& areas = root().editState().areaModel();
        std::vector<qor::RegionPtr> regions{std::move(region)};
        for (int r = 1; r < areas.regionsPerLayer(); ++r) regions.push_back(qor::RegionPolygonRecord::empty(r));
        areas.updateEditLayer(0, 0, qor::LayerRecord(0, regions));
        shelltest::spinEvents();
    }

    // The visible widget of that name on the page shown.
    template <typename T = QWidget>
    T* shown(const QString& key, QWidget* within = nullptr) {
        T* found = nullptr;
        shelltest::runUntil([&] {
            found = nullptr;
            QWidget* scope = within ? within : root().contentView().currentPage();
            for (T* candidate : scope ? scope->findChildren<T*>(key) : QList<T*>()) {
                if (candidate->isVisible()) found = candidate;
            }
            return found != nullptr;
        }, 10000);
        return found;
    }

    // The numeric field of the setting row of that name, focused.
    QLineEdit* focusRow(const QString& rowKey, QWidget* within = nullptr) {
        QWidget* row = shown(rowKey, within);
        if (!row) {
            ADD_FAILURE() << "no row " << rowKey.toStdString();
            return nullptr;
        }
        return focusField(row->findChild<QLineEdit*>(QStringLiteral("numericField")));
    }

    // The field with the keyboard focus, its window the active one.
    static QLineEdit* focusField(QLineEdit* field) {
        if (!field) {
            ADD_FAILURE() << "no field";
            return nullptr;
        }
        field->window()->activateWindow();
        QApplication::setActiveWindow(field->window());
        field->setFocus(Qt::MouseFocusReason);
        if (!shelltest::runUntil([&] { return field->hasFocus(); }, 10000)) {
            ADD_FAILURE() << "the field takes no focus";
            return nullptr;
        }
        return field;
    }

    // Replaces the field's text as a user types it.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Presses the shortcut in the focused widget; every message is answered with its first
    // button, the question whether to write settings that did not change with No, until `done`.
    // The lines of the messages.
    QStringList shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers, const std::function<bool(const QStringList&)>& done) {
        QWidget* target = QApplication::focusWidget();
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        QTest::keyClick(target, key, modifiers);
        return answerUntil(done);
    }

    QStringList answerUntil(const std::function<bool(const QStringList&)>& done) {
        QStringList shown;
        const bool ended = shelltest::runUntil([&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                const bool unchanged = shelltest::messageLines(dialog).contains(kFocusedFieldNothingToWrite);
                if (auto answered = answerDialog(unchanged ? 1 : 0, 50)) shown << answered->lines;
            }
            return done(shown);
        }, 60000);
        EXPECT_TRUE(ended) << shown.join('|').toStdString();
        EXPECT_TRUE(shelltest::waitForNoDialog());
        return shown;
    }

    // Waits for the end of a write of every setting; the lines of its messages.
    QStringList answerWrite() {
        const RootPageNotifier& state = root().sharedState().rootPageNotifier();
        bool began = false;
        return answerUntil([&](const QStringList& shown) {
            began = began || state.isWritingToSensor();
            const bool declined = shown.contains(kFocusedFieldNothingToWrite);
            return !state.isWritingToSensor() && (declined || (began && !shown.isEmpty()));
        });
    }

    QStringList writeAllByShortcut() {
        QWidget* target = QApplication::focusWidget();
        EXPECT_NE(target, nullptr);
        if (!target) return {};
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        return answerWrite();
    }

    QStringList saveByShortcut(Qt::KeyboardModifiers modifiers) {
        return shortcut(Qt::Key_S, modifiers, [](const QStringList& shown) { return !shown.isEmpty(); });
    }

    static std::string joined(const QStringList& lines) { return lines.join('|').toStdString(); }

    // Save as through the file actions, the messages answered.
    QStringList saveAs(const QString& name) {
        host.dialogAnswer = host.path(name);
        auto task = root().editState().fileActions().saveAs(&root());
        QStringList shown;
        while (!task.isReady()) {
            if (auto dialog = answerDialog(0, 200)) shown << dialog->lines;
        }
        QCoro::waitFor(task);
        return shown;
    }

    // What the emulated sensor holds: areas, reference area and every parameter.
    std::string held() {
        std::string text;
        for (const auto& [key, value] : sensor.defaultSensor()->areas().store) {
            const auto& [area, layer, region] = key;
            text += "A" + std::to_string(area) + "." + std::to_string(layer) + "." + std::to_string(region) + "=" + value + "\n";
        }
        for (const auto& [layer, value] : sensor.defaultSensor()->reference().layers) {
            text += "R" + std::to_string(layer) + "=" + value + "\n";
        }
        emulator::EmulatorModel& model = sensor.model();
        for (const auto* set : {&model.sensorParameters, &model.referenceParameters}) {
            for (const auto& parameter : *set) text += parameter.name + "=" + parameter.value + "\n";
        }
        for (const auto& [key, value] : model.regionValues) {
            const auto& [area, region, name] = key;
            text += name + "." + std::to_string(area) + "." + std::to_string(region) + "=" + value + "\n";
        }
        return text;
    }

    // A held parameter read as the hexadecimal number the sensor keeps; -1 when absent.
    int heldParameter(bool reference, const std::string& name) {
        emulator::EmulatorModel& model = sensor.model();
        auto* parameter = emulator::EmulatorModel::find(reference ? model.referenceParameters : model.sensorParameters, name);
        return parameter ? std::stoi(parameter->value, nullptr, 16) : -1;
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
};

// The X or Y cell of vertex row 1 opened by a double tap in the vertex table.
QLineEdit* focusVertexCell(FocusedFieldCommandTest& t);

void PrintTo(const FocusedFieldCase& c, std::ostream* out) { *out << c.name; }

class FocusedFieldCommandCases : public FocusedFieldCommandTest, public ::testing::WithParamInterface<FocusedFieldCase> {};

std::vector<FocusedFieldCase> focusedFieldCases();

// Ctrl+Shift+W with the focus still in the field writes the value it shows, together with
// every other edit, and says so; leaving the field afterwards leaves nothing to write.
// Ctrl+Shift+S then saves the next typed value: the file is the one saved after leaving the field.
TEST_P(FocusedFieldCommandCases, ShortcutsWriteAndSaveTheValueTheFieldShows) {
    const FocusedFieldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(connect());
    if (c.prepare) c.prepare(*this);
    ASSERT_TRUE(shelltest::showViewMode(root(), c.mode));
    QPointer<QLineEdit> field = c.focus(*this);
    ASSERT_TRUE(field);
    const std::string before = held();

    type(field, c.written);
    const QStringList messages = writeAllByShortcut();
    EXPECT_TRUE(messages.contains(kFocusedFieldWritten)) << joined(messages);
    const std::string written = held();
    EXPECT_NE(written, before);
    if (c.checkWritten) c.checkWritten(*this);
    // A cell input of the vertex table closes when the focus goes to the message.
    if (field) {
        EXPECT_EQ(field->text(), c.written);
    }
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    shelltest::spinEvents();
    ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                          QStringLiteral("menuBar.connection.writeAll")));
    const QStringList again = answerWrite();
    EXPECT_TRUE(again.contains(kFocusedFieldNothingToWrite)) << joined(again);
    EXPECT_EQ(held(), written);

    ASSERT_EQ(joined(saveAs(QStringLiteral("before.plom"))), joined({kFocusedFieldSaved}));
    field = c.focus(*this);
    ASSERT_TRUE(field);
    type(field, c.saved);
    host.dialogAnswer = host.path(QStringLiteral("typed.plom"));
    EXPECT_EQ(joined(saveByShortcut(Qt::ControlModifier | Qt::ShiftModifier)), joined({kFocusedFieldSaved}));
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    shelltest::spinEvents();
    ASSERT_EQ(joined(saveAs(QStringLiteral("settled.plom"))), joined({kFocusedFieldSaved}));
    const QByteArray typed = host.contents(host.path(QStringLiteral("typed.plom")));
    EXPECT_FALSE(typed.isEmpty());
    EXPECT_TRUE(typed == host.contents(host.path(QStringLiteral("settled.plom"))))
        << "saved without the typed value:\n" << typed.left(1200).toStdString();
    EXPECT_TRUE(typed != host.contents(host.path(QStringLiteral("before.plom")))) << "the typed value is not saved";
}

QLineEdit* focusVertexCell(FocusedFieldCommandTest& t) {
    // Two taps close together; a machine too busy to make them so gets another pair.
    QLineEdit* field = nullptr;
    for (int attempt = 0; attempt < 5 && !field; ++attempt) {
        QPointer<QWidget> table = t.shown(AreaEditorKeys::pointsTable());
        QWidget* row = table ? t.shown(QStringLiteral("dataTable.row.1"), table) : nullptr;
        if (!row) break;
        const QPoint xCell(row->width() * 2 / 5, row->height() / 2);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, xCell);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, xCell);
        shelltest::runUntil([&] {
            field = table ? table->findChild<QLineEdit*>(QStringLiteral("numericField")) : nullptr;
            return field && field->isVisible();
        }, 3000);
    }
    return FocusedFieldCommandTest::focusField(field);
}

std::vector<FocusedFieldCase> focusedFieldCases() {
    return {
        {"vertexCoordinate", ViewMode::areaEditor,
         [](FocusedFieldCommandTest& t) {
             t.placeRegion(std::make_shared<qor::RegionPolygonRecord>(
                 qor::RegionRecord(0), std::vector<qor::IntPoint>{{-1000, 2000}, {1000, 2000}, {0, 0}}));
         },
         [](FocusedFieldCommandTest& t) { return focusVertexCell(t); },
         QStringLiteral("1234"), QStringLiteral("-777"), nullptr},
        {"arcRadius", ViewMode::areaEditor,
         [](FocusedFieldCommandTest& t) {
             t.placeRegion(std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 2500.0, 40.0, 140.0));
         },
         [](FocusedFieldCommandTest& t) { return t.focusRow(AreaEditorKeys::arcRadius()); },
         QStringLiteral("3100"), QStringLiteral("2750"), nullptr},
        {"regionOnDelay", ViewMode::regionParameter, nullptr,
         [](FocusedFieldCommandTest& t) {
             return t.focusRow(QStringLiteral("on_delay"), t.shown(QStringLiteral("regionParameter.row.0")));
         },
         QStringLiteral("7"), QStringLiteral("12"), nullptr},
        {"scanSkipCount", ViewMode::sensorParameter, nullptr,
         [](FocusedFieldCommandTest& t) { return t.focusRow(QStringLiteral("scan_skip_count")); },
         QStringLiteral("3"), QStringLiteral("2"),
         [](FocusedFieldCommandTest& t) { EXPECT_EQ(t.heldParameter(false, "scan_skip_count"), 3); }},
        {"referenceTolerance", ViewMode::refAreaEditor, nullptr,
         [](FocusedFieldCommandTest& t) { return t.focusRow(QStringLiteral("referencePage.parameter.tolerance")); },
         QStringLiteral("345"), QStringLiteral("280"),
         [](FocusedFieldCommandTest& t) { EXPECT_EQ(t.heldParameter(true, "tolerance"), 345); }},
    };
}

// Without a sensor, Ctrl+S with the focus in a field saves to the project file the value the
// field shows; nothing is left unsaved. A value typed and not left counts as an edit when the
// window is closed.
TEST_F(FocusedFieldCommandTest, OfflineSaveHoldsTheTypedValueAndClosingAsksForTheNextOne) {
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(joined(saveAs(QStringLiteral("project.plom"))), joined({kFocusedFieldSaved}));
    shelltest::stopMeasuringAndDisconnect(root());
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); }, 10000));
    ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::sensorParameter));
    QPointer<QLineEdit> field = focusRow(QStringLiteral("scan_skip_count"));
    ASSERT_TRUE(field);
    type(field, QStringLiteral("4"));
    const int dialogs = host.saveDialogCalls;
    EXPECT_EQ(joined(saveByShortcut(Qt::ControlModifier)), joined({kFocusedFieldSaved}));
    EXPECT_EQ(host.saveDialogCalls, dialogs) << "Save asked for a file";
    const QString text = QString::fromUtf8(host.contents(host.path(QStringLiteral("project.plom"))));
    EXPECT_TRUE(text.split('\n').contains(QStringLiteral("scan_skip_count=4"))) << text.toStdString();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("4"));
    field->clearFocus();
    shelltest::spinEvents();
    // The pages hold the sensor's values: a save offline writes the file but leaves the
    // edit pending toward the sensor.
    EXPECT_FALSE(root().editState().project().editedPageNames().filter(QStringLiteral("Sensor")).isEmpty())
        << root().editState().project().editedPageNames().join('|').toStdString();

    field = focusRow(QStringLiteral("scan_skip_count"));
    ASSERT_TRUE(field);
    type(field, QStringLiteral("1"));
    window.close();
    const std::optional<ShownDialog> question = answerDialog(2, 20000);
    ASSERT_TRUE(question.has_value()) << "closed without a question";
    EXPECT_TRUE(question->lines.filter(QStringLiteral("Sensor")).size() > 0) << question->lines.join('|').toStdString();
    EXPECT_NE(window.centralWidget(), nullptr);
}

// A value typed past the field's range (Scan Skip Count takes 0 to 5), then Ctrl+S with the
// keyboard still in the field: the field shows the value it was brought to, and that value is
// the one saved. Nothing is saved that the field did not show.
// Saved by the shortcut or by the tool bar's button, the field still holding the keyboard: the
// value is brought into the range, the user is told so (the field, the typed value, the range)
// before the file is written, and the file holds what the field shows.
TEST_F(FocusedFieldCommandTest, AValueTypedPastItsRangeIsSavedAsTheFieldShowsIt) {
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_EQ(joined(saveAs(QStringLiteral("project.plom"))), joined({kFocusedFieldSaved}));
    shelltest::stopMeasuringAndDisconnect(root());
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); }, 10000));
    ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::sensorParameter));
    const auto savedLine = [&] {
        const QStringList lines =
            QString::fromUtf8(host.contents(host.path(QStringLiteral("project.plom")))).split('\n');
        const QStringList saved = lines.filter(QStringLiteral("scan_skip_count="));
        return saved.size() == 1 ? saved.front() : lines.join('|');
    };
    const QString told = QStringLiteral("Scan Skip Count: the typed value 7 is outside the range 0 to 5. 5 is used.");
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "tool bar button" : "Ctrl+S");
        QPointer<QLineEdit> field = focusRow(QStringLiteral("scan_skip_count"));
        ASSERT_TRUE(field);
        type(field, QStringLiteral("1"));
        ASSERT_TRUE(field->hasFocus());
        ASSERT_EQ(joined(saveByShortcut(Qt::ControlModifier)), joined({kFocusedFieldSaved}));
        field = focusRow(QStringLiteral("scan_skip_count"));
        ASSERT_TRUE(field);
        type(field, QStringLiteral("7"));
        ASSERT_EQ(field->text(), QStringLiteral("7"));
        // What the field and the file hold while the user is told, before the answer.
        QString shownWhenTold;
        QString fileWhenTold;
        if (byButton) {
            QWidget* save = shown(QStringLiteral("toolBar.file.save"), &root());
            ASSERT_NE(save, nullptr);
            QTest::mouseClick(save, Qt::LeftButton);
        } else {
            QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        }
        QStringList messages;
        const bool ended = shelltest::runUntil([&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (shelltest::messageLines(dialog).contains(told) && shownWhenTold.isEmpty() && field) {
                    shownWhenTold = field->text();
                    fileWhenTold = savedLine();
                }
                if (auto answered = answerDialog(0, 50)) messages << answered->lines;
            }
            return messages.contains(kFocusedFieldSaved);
        }, 60000);
        EXPECT_TRUE(ended) << joined(messages);
        EXPECT_EQ(joined(messages), joined({told, kFocusedFieldSaved}));
        ASSERT_TRUE(field);
        EXPECT_EQ(shownWhenTold, QStringLiteral("5"));
        EXPECT_EQ(fileWhenTold, QStringLiteral("scan_skip_count=1")) << "the file was written before the user was told";
        EXPECT_EQ(savedLine(), QStringLiteral("scan_skip_count=") + field->text());
        EXPECT_EQ(field->text(), QStringLiteral("5"));
    }
}

// A project file opened without a sensor, then a connection whose question is answered
// with the sensor's values: Save asks for a file and leaves the opened one as it was.
TEST_F(FocusedFieldCommandTest, SaveAfterAConnectionAsksForTheFile) {
    ASSERT_NO_FATAL_FAILURE(connect());
    ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::sensorParameter));
    QLineEdit* field = focusRow(QStringLiteral("scan_skip_count"));
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("5"));
    field->clearFocus();
    ASSERT_EQ(joined(saveAs(QStringLiteral("opened.plom"))), joined({kFocusedFieldSaved}));
    const QByteArray opened = host.contents(host.path(QStringLiteral("opened.plom")));
    closeWindow();

    openApp();
    host.dialogAnswer = host.path(QStringLiteral("opened.plom"));
    {
        auto task = root().editState().fileActions().open(&root());
        while (!task.isReady()) answerDialog(0, 200);
        QCoro::waitFor(task);
    }
    ASSERT_EQ(root().editState().plomNotifier().plomFilePath(), host.path(QStringLiteral("opened.plom")));
    ASSERT_NO_FATAL_FAILURE(connect());
    EXPECT_TRUE(root().editState().plomNotifier().plomFilePath().isEmpty());

    ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::sensorParameter));
    ASSERT_NE(focusRow(QStringLiteral("scan_skip_count")), nullptr);
    const int dialogs = host.saveDialogCalls;
    host.dialogAnswer.reset();
    const int writes = host.writeCalls;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(shelltest::runUntil([&] { return host.saveDialogCalls > dialogs; }, 20000)) << "Save asked for no file";
    shelltest::spinEvents(20);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(host.writeCalls, writes);
    EXPECT_EQ(host.contents(host.path(QStringLiteral("opened.plom"))), opened);
}

// The reference tolerance typed and left, connected and after the sensor went: closing the window
// asks whether to save, naming the reference area as it names the other pages.
TEST_F(FocusedFieldCommandTest, ClosingAfterAReferenceEditAsksWhetherToSaveIt) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "connected" : "after disconnecting");
        ASSERT_NO_FATAL_FAILURE(connect());
        if (!connected) {
            shelltest::stopMeasuringAndDisconnect(root());
            ASSERT_TRUE(shelltest::runUntil([&] { return !root().sensorState().connectingNotifier().value(); }, 10000));
        }
        ASSERT_TRUE(shelltest::showViewMode(root(), ViewMode::refAreaEditor));
        QPointer<QLineEdit> field = focusRow(QStringLiteral("referencePage.parameter.tolerance"));
        ASSERT_TRUE(field);
        type(field, QStringLiteral("345"));
        field->clearFocus();
        shelltest::spinEvents();
        window.close();
        const std::optional<ShownDialog> question = answerDialog(2, 20000);
        ASSERT_TRUE(question.has_value()) << "closed without a question";
        EXPECT_TRUE(question->lines.contains(QStringLiteral("- Reference Area Settings")))
            << question->lines.join('|').toStdString();
        EXPECT_NE(window.centralWidget(), nullptr) << "Cancel keeps the window";
        closeWindow();
        openApp();
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, FocusedFieldCommandCases, ::testing::ValuesIn(focusedFieldCases()),
                         [](const ::testing::TestParamInfo<FocusedFieldCase>& info) { return std::string(info.param.name); });

}  // namespace
