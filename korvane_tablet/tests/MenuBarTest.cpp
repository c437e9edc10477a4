/*
 * Checks the main menu from its model up to the visible strip, without any real operation behind
 * it. A fixture fills the context's targets with functions that write their names into one list,
 * so a test sets the state, starts something and compares that list. The model tests compare
 * enabled items, shortcut labels and call order; the window tests add a real strip over a text
 * field and send keys or trigger popup items. State is read through a callback, and a strip that
 * is already built learns of a change through the signal or rebuild(). The last test covers the
 * display switches and their stored preferences.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

#include "Common/Signal.h"
#include "Page/Actions/MeasurementSettingAction.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "Page/Main/MenuBar/CustomPopupMenuFunc.h"
#include "Page/Main/MenuBar/MenuBarModel.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/UnhandledError.h"
#include "app/Translations.h"

using namespace app;

namespace {

// A screen context whose targets record their names, over a state the test sets.
struct MenuContextFixture {
    // Tests change this directly; the context reads it through a callback, so no copy has to be
    // kept in step.
    ToolOperationState state;
    qor::Signal<> changed;
    std::vector<std::string> calls;
    ToolOperationContext context;

    // The functions stored in the context capture this, so a fixture has to stay where it was
    // built: a copy would still write into the first one's calls.
    MenuContextFixture() {
        context.state = [this] { return state; };
        context.listen = [this](std::function<void()> listener) { return changed.listen(std::move(listener)); };
        ToolOperationTargets& t = context.targets;
        // Recorded like an operation, so that its place in the call order can be checked.
        t.clearHeldKeys = [this] { calls.push_back("clearHeldKeys"); };
        // Each pair holds the address of a target and the name to record, so the loop can assign
        // through the pointer. A name given here is what the expected lists below must contain.
        for (auto [target, name] : std::initializer_list<std::pair<ToolOperation*, const char*>>{
                 {&t.createNew, "createNew"}, {&t.open, "open"}, {&t.import, "import"}, {&t.save, "save"},
                 {&t.saveAs, "saveAs"}, {&t.showUsersManual, "manual"}, {&t.areaUndo, "areaUndo"},
                 {&t.areaRedo, "areaRedo"}, {&t.areaCopy, "areaCopy"}, {&t.areaCut, "areaCut"},
                 {&t.areaPaste, "areaPaste"}, {&t.areaDelete, "areaDelete"}, {&t.areaReset, "areaReset"},
                 {&t.areaRotate, "areaRotate"}, {&t.selectAll, "selectAll"}, {&t.deselect, "deselect"},
                 {&t.regionCopy, "regionCopy"}, {&t.regionPaste, "regionPaste"}, {&t.regionDelete, "regionDelete"},
                 {&t.regionReset, "regionReset"}, {&t.parameterInitializeEditValues, "parameterDefaults"},
                 {&t.parameterDiscardEditValue, "parameterDiscard"}, {&t.switchDistanceDisplay, "distance"},
                 {&t.switchIntensityDisplay, "intensity"}, {&t.toggleVisibleTable, "table"},
                 {&t.connectToSensor, "connect"}, {&t.disconnectSensor, "disconnect"},
                 {&t.showSensorInfo, "information"}, {&t.rebootSensor, "reboot"}, {&t.readAllSetting, "readAll"},
                 {&t.writeAllSetting, "writeAll"}}) {
            *target = record(name);
        }
        // The per-layer targets are plain functions and not coroutines. The layer goes into the
        // record after a colon, so a paste on layer 1 reads "refPaste:1".
        for (auto [target, name] : std::initializer_list<std::pair<std::function<void(int)>*, const char*>>{
                 {&t.referenceUndo, "refUndo"}, {&t.referenceRedo, "refRedo"}, {&t.referenceCopy, "refCopy"},
                 {&t.referenceCut, "refCut"}, {&t.referencePaste, "refPaste"}, {&t.referenceResetLayer, "refReset"},
                 {&t.referenceDeleteLayer, "refDelete"}, {&t.repaintPreview, "repaintPreview"}}) {
            *target = [this, n = std::string(name)](int layer) { calls.push_back(n + ":" + std::to_string(layer)); };
        }
        t.repaintCanvasAreas = [this] { calls.push_back("repaintCanvasAreas"); };
        t.repaintAllPreviews = [this] { calls.push_back("repaintAllPreviews"); };
    }

    // Operations named in `failing` fail after their first wait, as a sensor operation does.
    ToolOperation record(std::string name) {
        // The co_await below makes the whole lambda a coroutine, so a name outside failing simply
        // runs to its end without waiting. After the wait the body still reads name from its
        // closure, which therefore has to outlive a suspended call.
        return [this, name]() -> QCoro::Task<> {
            // Recorded before the failure, so a start that fails counts as a call too.
            calls.push_back(name);
            if (failing.count(name) != 0) {
                // With this wait the exception arrives from the event loop, after the click or key
                // press that started the operation has returned.
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                throw std::runtime_error(name + " failed on its way");
            }
        };
    }
    // Looked up at every call, so a test can fill it after construction and clear it again for a
    // second, successful start.
    std::set<std::string> failing;

    // Builds a new model from the current state and drops the common prefix, so
    // "menuBar.edit.copy" becomes "edit.copy". The result is a set, which leaves the order of the
    // items out of the comparison.
    std::set<std::string> enabledItems() const {
        MenuBarModel model(context);
        std::set<std::string> keys;
        for (const CustomPopupMenuItem* item : model.allItems()) {
            if (item->isEnabled()) keys.insert(item->key.mid(QStringLiteral("menuBar.").size()).toStdString());
        }
        return keys;
    }
};

// The enabled set is complete: an item that is enabled but not listed fails the case just as a
// missing one does.
struct EnableCase {
    const char* name;
    ToolOperationState state;
    std::set<std::string> enabled;
};

// Fields not named here keep their defaults, and several cases below depend on that, such as the
// reference area that starts with an empty layer.
ToolOperationState stateOf(ViewMode mode, bool connected, bool teaching = false, bool allSelected = false) {
    ToolOperationState s;
    s.viewMode = mode;
    s.connected = connected;
    s.teaching = teaching;
    s.allPreviewsSelected = allSelected;
    return s;
}

// In the enable cases this group is expected either whole or not at all.
const std::set<std::string> kFile = {"file.createNew", "file.open", "file.import", "file.save", "file.saveAs"};

std::set<std::string> join(std::initializer_list<std::set<std::string>> parts) {
    std::set<std::string> all;
    for (const auto& part : parts) all.insert(part.begin(), part.end());
    return all;
}

// Within a block, one state is changed step by step and copied into each case by push_back. A flag
// set for one case therefore stays set for the later cases of that block until it is changed back,
// so inserting or moving a case can change what the following ones test.
std::vector<EnableCase> enableCases() {
    std::vector<EnableCase> cases;
    const std::set<std::string> measureView = {"view.distance", "view.intensity"};
    const std::set<std::string> connectedEditor = {"connection.disconnect", "connection.information",
                                                   "connection.readAll", "connection.writeAll"};
    // The table item appears in the two monitor cases alone, and it needs no sensor.
    cases.push_back({"monitor, not connected", stateOf(ViewMode::monitor, false),
                     {"connection.connect", "view.distance", "view.intensity", "view.table", "help.manual"}});
    cases.push_back({"monitor, connected", stateOf(ViewMode::monitor, true),
                     {"connection.disconnect", "connection.information", "view.distance", "view.intensity",
                      "view.table", "help.manual"}});
    cases.push_back({"io simulation, connected", stateOf(ViewMode::ioSimulation, true),
                     join({measureView, {"connection.disconnect", "connection.information", "help.manual"}})});
    // Reboot is expected in this case alone: the options page with a sensor connected.
    cases.push_back({"options, connected", stateOf(ViewMode::options, true),
                     {"connection.disconnect", "connection.information", "connection.reboot", "help.manual"}});
    cases.push_back({"options, not connected", stateOf(ViewMode::options, false),
                     {"connection.connect", "help.manual"}});
    {
        // Area editor on area 0 of a sensor with the laser-off area: edits blocked.
        ToolOperationState s = stateOf(ViewMode::areaEditor, true);
        s.laserOffArea = true;
        // History and clipboard are filled on purpose: the edit items missing from the first case
        // are then missing because of laserOffArea and not for want of something to undo or paste.
        s.areaCanUndo = s.areaCanRedo = s.layerClipboardFilled = true;
        s.areaCurrentLayerDefault = false;
        s.areaSlotEdited = true;
        cases.push_back({"area editor, laser-off area", s,
                         join({kFile, measureView, connectedEditor, {"edit.areaRotate", "help.manual"}})});
        // Only this flag differs from the case before, and seven edit items appear; rotate was
        // offered already.
        s.laserOffArea = false;
        cases.push_back({"area editor, editable area with history", s,
                         join({kFile, measureView, connectedEditor,
                               {"edit.undo", "edit.redo", "edit.copy", "edit.cut", "edit.paste", "edit.delete",
                                "edit.reset", "edit.areaRotate", "help.manual"}})});
        // Teaching takes away the file, edit and connection items. Even disconnect is gone,
        // although connected is still true.
        s.teaching = true;
        cases.push_back({"area editor, teaching", s, join({measureView, {"help.manual"}})});
        s.teaching = false;
        // With every preview selected, undo and redo are absent although both history flags are
        // still true, and the file items go as well. Paste stays, as the clipboard flag is still
        // set. Reset is missing while areaModelEdited and areaSlotEdited are both false.
        s.allPreviewsSelected = true;
        s.areaModelDefault = false;
        s.areaModelEdited = false;
        s.areaSlotEdited = false;
        cases.push_back({"area editor, all previews selected", s,
                         join({measureView, connectedEditor, {"edit.paste", "edit.delete", "help.manual"}})});
        // areaModelEdited brings reset back with areaSlotEdited still false. Unlike the
        // single-area case above, teaching leaves delete and reset in place here, but paste is
        // gone.
        s.teaching = true;
        s.areaModelEdited = true;
        cases.push_back({"area editor, all selected while teaching", s,
                         join({measureView, {"edit.delete", "edit.reset", "help.manual"}})});
    }
    {
        ToolOperationState s = stateOf(ViewMode::regionParameter, false);
        cases.push_back({"region parameters, defaults", s,
                         join({kFile, {"connection.connect", "edit.copy", "help.manual"}})});
        // Three flags change together and three items appear with them: paste, delete and reset.
        s.regionCopiedValues = true;
        s.regionAreaDefault = false;
        s.regionAreaEdited = true;
        s.areaCanUndo = true;  // the area history plays no part here
        cases.push_back({"region parameters, edited with copied values", s,
                         join({kFile, {"connection.connect", "edit.copy", "edit.paste", "edit.delete", "edit.reset",
                                       "help.manual"}})});
        // Here the laser-off area takes away all edit items, copy included, although values are
        // copied and the area is edited.
        s.regionLaserOffArea = true;
        cases.push_back({"region parameters, laser-off area", s, join({kFile, {"connection.connect", "help.manual"}})});
        s.regionLaserOffArea = false;
        // regionAreaDefault and regionAreaEdited still describe an edited area, yet delete and
        // reset are absent: with all previews selected these two flags do not count, and the rest
        // of the page is at its defaults.
        s.allPreviewsSelected = true;
        cases.push_back({"region parameters, all selected, page default", s,
                         {"connection.connect", "edit.paste", "help.manual"}});
    }
    {
        ToolOperationState s = stateOf(ViewMode::sensorParameter, true);
        cases.push_back({"sensor parameters, all default", s, join({kFile, connectedEditor, {"help.manual"}})});
        s.parameterDefault = false;
        s.parameterDirty = true;
        cases.push_back({"sensor parameters, one value changed", s,
                         join({kFile, connectedEditor, {"edit.delete", "edit.reset", "help.manual"}})});
        // Teaching removes the file and connection items from this page too, while delete and
        // reset still follow the parameter flags.
        s.teaching = true;
        cases.push_back({"sensor parameters while the area editor teaches", s,
                         {"edit.delete", "edit.reset", "help.manual"}});
    }
    {
        // Copy and cut are offered even on an empty layer; delete is not.
        ToolOperationState s = stateOf(ViewMode::refAreaEditor, false);
        cases.push_back({"reference area, empty layer", s,
                         join({kFile, measureView, {"connection.connect", "edit.copy", "edit.cut", "help.manual"}})});
        // The four reference flags add undo, paste, delete and reset. The file items go because of
        // teaching, but connect stays, since no sensor is connected.
        s.referenceLayerEmpty = false;
        s.referenceCanUndo = true;
        s.referenceClipboardFilled = true;
        s.referenceLayerEdited = true;
        s.teaching = true;  // teaching plays no part in the edit operations here
        cases.push_back({"reference area, edited layer while teaching", s,
                         join({measureView, {"connection.connect", "edit.undo", "edit.copy", "edit.cut", "edit.paste",
                                             "edit.delete", "edit.reset", "help.manual"}})});
    }
    return cases;
}

// A new fixture for each case keeps state from leaking between them, and the case name in the
// message tells which row of the table failed.
TEST(MenuBarModelTest, ItemsAreEnabledExactlyWhenTheirOperationExists) {
    for (const EnableCase& c : enableCases()) {
        MenuContextFixture f;
        f.state = c.state;
        EXPECT_EQ(f.enabledItems(), c.enabled) << c.name;
    }
}

// One menu entry stands for two operations: it selects while the previews are not all selected and
// deselects once they are. During teaching it has no operation at all, which shows as an empty
// function.
TEST(MenuBarModelTest, SelectAllFollowsThePreviewSelection) {
    MenuContextFixture f;
    f.state = stateOf(ViewMode::areaEditor, false);
    EXPECT_FALSE(EditToolOperations(f.context).selectAllDeselects());
    // The recording coroutine does not wait, so its name is in the list as soon as run returns.
    ToolOperationRunner::run(nullptr, EditToolOperations(f.context).functions().selectAll);
    f.state.allPreviewsSelected = true;
    ToolOperationRunner::run(nullptr, EditToolOperations(f.context).functions().selectAll);
    f.state.teaching = true;
    EXPECT_FALSE(EditToolOperations(f.context).functions().selectAll);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"selectAll", "deselect"}));
}

TEST(MenuBarModelTest, ShortcutLabels) {
    MenuContextFixture f;
    MenuBarModel model(f.context);
    std::map<std::string, QString> labels;
    // Labels are collected by item key, so the checks do not depend on the order of the items. An
    // item without a shortcut gets an empty label.
    for (const CustomPopupMenuItem* item : model.allItems()) {
        labels[item->key.toStdString()] = CustomPopupMenuFunc::generateKeyLabel(item->shortcut);
    }
    EXPECT_EQ(labels["menuBar.edit.reset"], "Alt+Left");
    EXPECT_EQ(labels["menuBar.file.import"], "Ctrl+Shift+O");
    EXPECT_EQ(labels["menuBar.file.saveAs"], "Ctrl+Shift+S");
    EXPECT_EQ(labels["menuBar.view.table"], "Ctrl+T");
    EXPECT_EQ(labels["menuBar.file.createNew"], "");
    EXPECT_EQ(labels["menuBar.connection.reboot"], "");
    // The modifiers lead in a fixed order whatever the order of the set.
    EXPECT_EQ(CustomPopupMenuFunc::generateKeyLabel(ShortcutKeySet{Qt::Key_S, Qt::Key_Shift, Qt::Key_Control}),
              "Ctrl+Shift+S");
    EXPECT_EQ(CustomPopupMenuFunc::generateKeyLabel(ShortcutKeySet{Qt::Key_Alt, Qt::Key_PageUp}), "Alt+PageUp");
    // 19 shortcuts; the key sets stay mapped when their operations are absent.
    EXPECT_EQ(model.shortcutMap().size(), 19u);
    EXPECT_EQ(model.shortcutEntries().size(), 19u);
}

TEST(MenuBarModelTest, FileOperationsClearHeldKeysFirst) {
    MenuContextFixture f;
    f.state = stateOf(ViewMode::sensorParameter, false);
    FileToolOperations operations(f.context);
    // Five operations give ten records: the clearing must come right before each operation, not
    // once for the whole group.
    for (const ToolOperation& op : {operations.functions().createNew, operations.functions().open,
                                    operations.functions().import, operations.functions().save,
                                    operations.functions().saveAs}) {
        ToolOperationRunner::run(nullptr, op);
    }
    EXPECT_EQ(f.calls, (std::vector<std::string>{"clearHeldKeys", "createNew", "clearHeldKeys", "open",
                                                 "clearHeldKeys", "import", "clearHeldKeys", "save",
                                                 "clearHeldKeys", "saveAs"}));
}

// While a connection or a Read All fills the pages from the sensor, the project cannot be saved:
// what Save would write is half of the sensor's values.
TEST(MenuBarModelTest, SaveIsAbsentWhileThePagesAreFilled) {
    MenuContextFixture f;
    f.state = stateOf(ViewMode::areaEditor, true);
    f.state.fillingPages = true;
    const FileToolOperations filling(f.context);
    EXPECT_FALSE(filling.functions().save);
    EXPECT_FALSE(filling.functions().saveAs);
    EXPECT_TRUE(filling.functions().open) << "the other file operations stay as they are";

    f.state.fillingPages = false;
    // Built again after the flag has changed, so that the operations are worked out from the
    // settled state.
    const FileToolOperations settled(f.context);
    EXPECT_TRUE(settled.functions().save);
    EXPECT_TRUE(settled.functions().saveAs);
}

TEST(MenuBarModelTest, ReferenceAreaAppliesPerLayer) {
    MenuContextFixture f;
    f.state = stateOf(ViewMode::refAreaEditor, false);
    // The current layer is the middle one of 0, 1 and 2. Work on the current layer alone then
    // records ":1", and work on all layers records ":0", ":1" and ":2", so the two cannot be
    // confused.
    f.state.currentLayerId = 1;
    f.state.numberOfLayers = 3;
    f.state.referenceClipboardFilled = true;
    f.state.referenceLayerEmpty = false;

    // Single selection: the current layer, then the canvases and its preview.
    ToolOperationRunner::run(nullptr, EditToolOperations(f.context).functions().paste);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"refPaste:1", "repaintCanvasAreas", "repaintPreview:1"}));
    f.calls.clear();
    // Deleting repaints all previews first, and then does the same two repaints as paste.
    ToolOperationRunner::run(nullptr, EditToolOperations(f.context).functions().remove);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"refDelete:1", "repaintAllPreviews", "repaintCanvasAreas",
                                                 "repaintPreview:1"}));

    // Every preview selected: every layer in ascending order, one repaint, back to a single selection.
    f.calls.clear();
    f.state.allPreviewsSelected = true;
    ToolOperationRunner::run(nullptr, EditToolOperations(f.context).functions().paste);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"refPaste:0", "refPaste:1", "refPaste:2", "repaintCanvasAreas",
                                                 "repaintAllPreviews", "deselect"}));
}

// The strip inside a main column with a text field holding the focus.
struct MenuWindowFixture : MenuContextFixture {
    // The base class is built first, so the context is filled before the strip receives it, and
    // destroyed last, so it outlives the strip. The window owns the strip and the field as their
    // Qt parent; the two pointers do not own them.
    QWidget window;
    QLineEdit* field = nullptr;
    MenuBarWidget* bar = nullptr;

    explicit MenuWindowFixture(ViewMode mode, bool connected = false) {
        // Set before the strip is built, so that the strip starts out in this mode without needing
        // a notification.
        state = stateOf(mode, connected);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        bar = new MenuBarWidget(context, &window, &window);
        column->addWidget(bar);
        field = new QLineEdit(&window);
        field->setObjectName("field");
        column->addWidget(field);
        column->addStretch(1);
        window.resize(640, 360);
        window.show();
        // A constructor cannot use the ASSERT macros, so a window that is not exposed in time is
        // recorded as a failure and the setup goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The shortcuts are tried with the keyboard in the field, so the window is made active and
        // the field focused, and the pending events are handled before a test sends its first key.
        QApplication::setActiveWindow(&window);
        field->setFocus();
        QApplication::processEvents();
    }
};

// The calls are the full expected record; an empty list means that the key press must run nothing.
struct ShortcutCase {
    const char* name;
    ViewMode mode;
    bool connected;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<std::string> calls;
};

// Ctrl+S is contained in Ctrl+Shift+S, so a match on a part of the pressed keys would run the
// wrong operation. The cases try a modifier too many and one too few, and also keys whose
// operation does not exist in the given mode or connection state.
TEST(MenuBarShortcutTest, KeyPressesMatchTheExactKeySet) {
    const std::vector<ShortcutCase> cases = {
        {"Ctrl+S in an editor saves", ViewMode::areaEditor, false, Qt::Key_S, Qt::ControlModifier,
         {"clearHeldKeys", "save"}},
        {"Ctrl+Shift+S saves as", ViewMode::areaEditor, false, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
         {"clearHeldKeys", "saveAs"}},
        {"Ctrl+Alt+S matches nothing", ViewMode::areaEditor, false, Qt::Key_S,
         Qt::ControlModifier | Qt::AltModifier, {}},
        {"S alone matches nothing", ViewMode::areaEditor, false, Qt::Key_S, Qt::NoModifier, {}},
        {"Ctrl+S in the monitor does nothing", ViewMode::monitor, false, Qt::Key_S, Qt::ControlModifier, {}},
        {"Alt+D switches the distance display", ViewMode::monitor, false, Qt::Key_D, Qt::AltModifier, {"distance"}},
        {"Ctrl+T shows the table", ViewMode::monitor, false, Qt::Key_T, Qt::ControlModifier, {"table"}},
        {"Ctrl+Shift+T matches nothing", ViewMode::monitor, false, Qt::Key_T,
         Qt::ControlModifier | Qt::ShiftModifier, {}},
        {"Ctrl+Shift+C connects", ViewMode::monitor, false, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
         {"connect"}},
        {"Ctrl+Shift+D without a sensor does nothing", ViewMode::monitor, false, Qt::Key_D,
         Qt::ControlModifier | Qt::ShiftModifier, {}},
        {"Ctrl+Shift+W writes in an editor", ViewMode::sensorParameter, true, Qt::Key_W,
         Qt::ControlModifier | Qt::ShiftModifier, {"writeAll"}},
        {"Ctrl+Shift+R reads in an editor", ViewMode::regionParameter, true, Qt::Key_R,
         Qt::ControlModifier | Qt::ShiftModifier, {"readAll"}},
        {"Ctrl+Shift+I shows information", ViewMode::options, true, Qt::Key_I,
         Qt::ControlModifier | Qt::ShiftModifier, {"information"}},
        {"Ctrl+C copies in the area editor", ViewMode::areaEditor, false, Qt::Key_C, Qt::ControlModifier,
         {"areaCopy"}},
    };
    for (const ShortcutCase& c : cases) {
        // A new window for each case, so that neither held keys nor recorded calls carry over.
        MenuWindowFixture f(c.mode, c.connected);
        // QTest sends the modifiers as key presses of their own before the key and releases them
        // after it, so the strip can see the whole set being held.
        QTest::keyClick(f.field, c.key, c.modifiers);
        QApplication::processEvents();
        EXPECT_EQ(f.calls, c.calls) << c.name;
    }
}

TEST(MenuBarShortcutTest, AnExtraHeldKeyPreventsTheShortcut) {
    MenuWindowFixture f(ViewMode::monitor);
    // A held, then Ctrl+T pressed.
    QTest::keyPress(f.field, Qt::Key_A);
    // The held set is now A, Ctrl and T, which is not the set of Ctrl+T.
    QTest::keyClick(f.field, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(f.calls.empty());
    QTest::keyRelease(f.field, Qt::Key_A);
    // The same keys work once A is released, and a single "table" in the list shows that the first
    // attempt was not run late.
    QTest::keyClick(f.field, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"table"}));
}

// A key whose release the page never sees does not block the shortcuts after it: pressed in
// a dialog that the press closes, or pressed in the page with its release taken by a popup
// that opened under it (a list of completions, which never takes the focus).
TEST(MenuBarShortcutTest, AKeyWhoseReleaseThePageNeverSeesBlocksNothing) {
    // Each act loses one key release and returns; the loop below then tries an ordinary shortcut
    // in the same window.
    struct LostRelease {
        const char* name;
        std::function<void(MenuWindowFixture&)> act;
    };
    const std::vector<LostRelease> cases = {
        {"pressed in a dialog that closes on it",
         [](MenuWindowFixture& f) {
             QDialog dialog(&f.window);
             dialog.setModal(true);
             auto* name = new QLineEdit(&dialog);
             dialog.show();
             name->setFocus();
             // X and Return are pressed but not released, and the dialog closes with both still
             // down.
             QTest::keyPress(name, Qt::Key_X);
             QTest::keyPress(name, Qt::Key_Return);
             dialog.accept();
         }},
        {"released into a popup opened under it",
         [](MenuWindowFixture& f) {
             QTest::keyPress(f.field, Qt::Key_X);
             QWidget popup(&f.window, Qt::Popup);
             // Without a focus policy the popup leaves the focus in the field, so the page gets no
             // change of focus as a hint that the release went elsewhere.
             popup.setFocusPolicy(Qt::NoFocus);
             popup.resize(120, 80);
             popup.show();
             // Sent to the popup, so the field has seen X go down but not come up.
             QTest::keyRelease(&popup, Qt::Key_X);
             popup.hide();
         }},
    };
    for (const LostRelease& c : cases) {
        MenuWindowFixture f(ViewMode::monitor);
        c.act(f);
        QApplication::setActiveWindow(&f.window);
        f.field->setFocus();
        QApplication::processEvents();
        // If X still counted as held, the set would be X, Ctrl and T and nothing would run, as in
        // the test above.
        QTest::keyClick(f.field, Qt::Key_T, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(f.calls, (std::vector<std::string>{"table"})) << c.name;
    }
}

TEST(MenuBarShortcutTest, TheMenusFollowTheWatchedState) {
    MenuWindowFixture f(ViewMode::monitor);
    QTest::keyClick(f.field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(f.calls.empty());
    f.state.viewMode = ViewMode::areaEditor;
    // The state is changed first and the signal sent second, because listeners read the state when
    // they are told of the change.
    f.changed.notify();
    QTest::keyClick(f.field, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"clearHeldKeys", "save"}));
}

TEST(MenuBarWidgetTest, PopupItemsRunTheirOperationsAndCheckMarksFlipAtOnce) {
    MenuWindowFixture f(ViewMode::monitor);
    f.state.displayRange = true;
    // The state was changed without a notification, so the strip is asked directly to take it
    // over.
    f.bar->rebuild();
    QMenu* popup = f.bar->showContextMenu(MenuBarWidget::Menu::view);
    ASSERT_NE(popup, nullptr);
    QAction* distance = popup->findChild<QAction*>("menuBar.view.distance");
    ASSERT_NE(distance, nullptr);
    EXPECT_TRUE(distance->isEnabled());
    // The check mark is kept in the action's data, and the shortcut is part of its text, after a
    // tab.
    EXPECT_TRUE(distance->data().toBool());
    EXPECT_TRUE(distance->text().endsWith("\tAlt+D"));
    distance->trigger();
    // The recording target does not touch displayRange, which is still true. The mark can only
    // have flipped in the popup itself, without waiting for the state to follow.
    EXPECT_FALSE(distance->data().toBool());
    EXPECT_EQ(f.calls, (std::vector<std::string>{"distance"}));
    popup->close();

    QMenu* comm = f.bar->showContextMenu(MenuBarWidget::Menu::communication);
    ASSERT_NE(comm, nullptr);
    // Both items are in the menu whatever the connection; the state decides which one is enabled.
    EXPECT_TRUE(comm->findChild<QAction*>("menuBar.connection.connect")->isEnabled());
    EXPECT_FALSE(comm->findChild<QAction*>("menuBar.connection.disconnect")->isEnabled());
    comm->close();
}

// An operation that fails, started from its menu item or its shortcut, is not lost: the error
// dialog over the window shows the failure, and the operation can be started again.
TEST(MenuBarWidgetTest, AnOperationThatFailsIsShownInTheErrorDialog) {
    // Both ways of starting the same operation go through the same checks; start is called twice
    // for each case.
    struct Case {
        const char* name;
        std::function<void(MenuWindowFixture&)> start;
    };
    const std::vector<Case> cases = {
        {"menu item",
         [](MenuWindowFixture& f) {
             QMenu* popup = f.bar->showContextMenu(MenuBarWidget::Menu::communication);
             ASSERT_NE(popup, nullptr);
             popup->findChild<QAction*>("menuBar.connection.writeAll")->trigger();
             popup->close();
         }},
        {"shortcut",
         [](MenuWindowFixture& f) { QTest::keyClick(f.field, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier); }},
    };
    // The test has no pointer to the error dialog, so it is looked for by object name among the
    // top-level widgets. Hidden ones are passed over. The cast gives the last return the same type
    // as the first, as a lambda without a stated return type needs.
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        return static_cast<QDialog*>(nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWindowFixture f(ViewMode::sensorParameter, true);
        f.failing = {"writeAll"};
        c.start(f);
        // The failure comes after the operation's short wait, so the event loop has to run before
        // the dialog can appear.
        ASSERT_TRUE(QTest::qWaitFor([&] { return errorDialog() != nullptr; }, 60000));
        QStringList lines;
        for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine"))) {
            lines << label->text();
        }
        // The line shown is the text of the exception, made of the operation's name and a fixed
        // ending.
        EXPECT_TRUE(lines.contains(QStringLiteral("writeAll failed on its way"))) << lines.join('|').toStdString();
        errorDialog()->findChild<QAbstractButton*>()->click();
        // The second start must wait until the error dialog has gone, as it needs the menu and the
        // field again.
        ASSERT_TRUE(QTest::qWaitFor([] { return !UnhandledError::isShowing(); }, 60000));
        f.failing.clear();
        c.start(f);
        // One record is from the failed start and one from the repeated start, so the failure has
        // not blocked the operation.
        EXPECT_EQ(f.calls, (std::vector<std::string>{"writeAll", "writeAll"}));
    }
}

// Pictures of the strip with every popup, for a person to look at (set KO_MENU_GRAB_DIR).
TEST(MenuBarWidgetTest, GrabMenus) {
    const QByteArray folder = qgetenv("KO_MENU_GRAB_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "KO_MENU_GRAB_DIR not set";
    for (AppLocale locale : Translations::supportedLocales()) {
        // The locale is shared by the whole process, so the loop sets it for each round and the
        // base locale is put back at the end.
        Translations::setCurrentLocale(locale);
        MenuWindowFixture f(ViewMode::areaEditor, true);
        f.state.areaCanUndo = true;
        f.state.areaCurrentLayerDefault = false;
        f.bar->rebuild();
        for (MenuBarWidget::Menu menu : {MenuBarWidget::Menu::file, MenuBarWidget::Menu::edit,
                                         MenuBarWidget::Menu::view, MenuBarWidget::Menu::communication,
                                         MenuBarWidget::Menu::help}) {
            QMenu* popup = f.bar->showContextMenu(menu);
            ASSERT_NE(popup, nullptr);
            // Gives the popup time to be laid out and painted before it is grabbed.
            QTest::qWait(50);
            const QString name = QStringLiteral("%1/%2-%3.png")
                                     .arg(QString::fromLocal8Bit(folder), Translations::localeCode(locale),
                                          MenuBarWidget::menuKey(menu));
            // The popup is a window of its own and does not appear in a grab of the main window.
            // The two pictures are taken separately and joined on one canvas, which is as tall as
            // both together.
            QPixmap strip = f.window.grab();
            QPixmap menuPixmap = popup->grab();
            QPixmap canvas(std::max(strip.width(), menuPixmap.width() + 10), strip.height() + menuPixmap.height());
            canvas.fill(Qt::lightGray);
            QPainter painter(&canvas);
            painter.drawPixmap(0, 0, strip);
            // The left edge of the title at the height of the strip, in window coordinates, so
            // that the menu is drawn below the title it belongs to.
            const QPoint at = f.bar->titleButton(menu)->mapTo(&f.window, QPoint(0, f.bar->height()));
            painter.drawPixmap(at, menuPixmap);
            // Painting on the pixmap has to end before it is saved.
            painter.end();
            canvas.save(name);
            popup->close();
        }
    }
    Translations::setCurrentLocale(Translations::baseLocale());
}

}  // namespace

namespace {

// The order is observed from inside the setter: it notes what the store holds at the moment it is
// called. Both sides start as true, so a noted false shows that the preference was written before
// the controller's value changed.
TEST(MeasurementSettingActionTest, StoresThePreferenceBeforeTheControllerChanges) {
    QTemporaryDir dir;
    SharedPreferencesProvider preferences{dir.filePath(QStringLiteral("p.kop"))};
    ASSERT_TRUE(QCoro::waitFor(preferences.displayRange().setValue(true)));
    bool controllerRange = true;
    std::vector<bool> storedWhenSet;
    // The flag is a getter and a setter over a local variable that takes the controller's place;
    // both capture by reference, so the locals must outlive the switch.
    MeasurementSettingAction::Flag flag{[&] { return controllerRange; },
                                        [&](bool value) {
                                            storedWhenSet.push_back(preferences.displayRange().readValue());
                                            controllerRange = value;
                                        }};
    QCoro::waitFor(MeasurementSettingAction::switchDistanceDisplay(preferences.displayRange(), flag));
    EXPECT_FALSE(controllerRange);
    EXPECT_EQ(storedWhenSet, std::vector<bool>{false});

    // A new store over the same file (a restart) keeps the display off.
    SharedPreferencesProvider reopened{dir.filePath(QStringLiteral("p.kop"))};
    EXPECT_FALSE(reopened.displayRange().readValue());

    // The second switch goes the other way, from false to true, and must change both the
    // controller's value and the stored preference.
    bool controllerIntensity = false;
    MeasurementSettingAction::Flag intensity{[&] { return controllerIntensity; },
                                             [&](bool value) { controllerIntensity = value; }};
    QCoro::waitFor(MeasurementSettingAction::switchIntensityDisplay(preferences.displayIntensity(), intensity));
    EXPECT_TRUE(controllerIntensity);
    EXPECT_TRUE(preferences.displayIntensity().readValue());
}

}  // namespace
