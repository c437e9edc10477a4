// KO_UNDER_WINDOW_MANAGER: this walk runs on an X server of its own under a window manager, and
// its keys and clicks go through the window system, as the user's do.
//
// Values typed past a field's range in the real program, each field clicked and the keys sent to
// the window with the keyboard: whether the value is then saved by Ctrl+S at once, after Return
// or after Tab, the field shows the value it was brought into its range, and the project file
// holds what the field shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

#include <optional>
#include <vector>

#include "DefaultSensor.h"
#include "File/Plom/PlomContents.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/DataTable/TableRowWidget.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "Page/Keys/InitialOperationKey.h"
#include "Page/Keys/SideMenuKey.h"
#include "Page/Keys/StatusLabelKey.h"
#include "SensorEmulator.h"
#include "WindowSystemInput.h"
#include "support/walk/ProgramWalkFixture.h"

using namespace hostwalk;

namespace {

class TypedRangeKeysWalkTest : public ProgramWalkFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(ProgramWalkFixture::SetUp());
        // A single-layer sensor whose area 1 begins with a polygon.
        emulator::SensorProfile profile;
        profile.layout = emulator::SensorProfile::Layout::singleLayer;
        profile.populated = true;
        sensor.installDefaultSensor(profile);
    }
};

void key(const QString& keys) { ko_test::pressKeys({keys}); }

// How the typing ends before Ctrl+S.
enum class Ending { none, returnKey, tab };

const char* endingName(Ending ending) {
    switch (ending) {
        case Ending::none: return "Ctrl+S at once";
        case Ending::returnKey: return "Return, then Ctrl+S";
        case Ending::tab: return "Tab, then Ctrl+S";
    }
    return "";
}

// The value of `name` in the saved project file's text, none when it holds no such line.
std::optional<QString> savedValue(const QString& project, const QString& name) {
    QFile file(project);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString prefix = name + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        if (line.startsWith(prefix)) return line.mid(prefix.size());
    }
    return std::nullopt;
}

// Brings the field into sight, clicks it as the user does and waits for it to take the keyboard.
QCoro::Task<bool> clickInto(Walk& walk, QPointer<QLineEdit> field) {
    for (QWidget* w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) area->ensureWidgetVisible(field);
    }
    if (!co_await Walk::until([&] { return field && field->visibleRegion().contains(QPoint(4, field->height() / 2)); })) {
        walk.fail(QStringLiteral("the field cannot be brought into sight"));
        co_return false;
    }
    ko_test::clickAt(field->mapToGlobal(QPoint(4, field->height() / 2)));
    if (!co_await Walk::until([&] {
            return field && field->hasFocus() && QGuiApplication::focusWindow() == field->window()->windowHandle();
        })) {
        QWidget* focused = QApplication::focusWidget();
        walk.fail(QStringLiteral("a click into the field %1 at %2,%3 gives it no keyboard (focus on %4 in %5, modal %6)")
                      .arg(field ? field->parentWidget()->objectName() : QStringLiteral("<gone>"))
                      .arg(field ? field->mapToGlobal(QPoint(4, 0)).x() : -1)
                      .arg(field ? field->mapToGlobal(QPoint(0, field->height() / 2)).y() : -1)
                      .arg(focused ? focused->objectName() + QLatin1Char('/') + focused->metaObject()->className()
                                   : QStringLiteral("nothing"))
                      .arg(focused ? focused->window()->objectName() : QString())
                      .arg(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QStringLiteral("none")));
        co_return false;
    }
    co_return true;
}

// Replaces the field's text by `typed`, key by key.
QCoro::Task<bool> retype(Walk& walk, QPointer<QLineEdit> field, QString typed) {
    key(QStringLiteral("End"));
    for (qsizetype i = 0; i < field->text().size(); ++i) key(QStringLiteral("BackSpace"));
    ko_test::typeText(typed);
    if (!co_await Walk::until([&] { return field && field->text() == typed; })) {
        walk.fail(QStringLiteral("the typed %1 does not reach the field (it shows %2)")
                      .arg(typed, field ? field->text() : QStringLiteral("<gone>")));
        co_return false;
    }
    co_return true;
}

// Ctrl+S with the save offered; waits for its message, whose lines go to `messages`.
QCoro::Task<bool> saveByKeys(Walk& walk, QStringList* messages) {
    const auto offered = [] {
        QWidget* save = Screen::find(QStringLiteral("toolBar.file.save"));
        return save && save->isEnabled();
    };
    if (!co_await Walk::until(offered)) {
        walk.fail(QStringLiteral("the tool bar does not offer Save"));
        co_return false;
    }
    key(QStringLiteral("ctrl+s"));
    // A value brought into its range is told before the save's own message.
    const auto saved = [&] { return messages->contains(QStringLiteral("Project is saved successfully.")); };
    co_return co_await answerUntil(walk, saved, messages);
}

// The first region of area 1 as the saved project file holds it; null when the file holds none.
qor::RegionPtr savedRegion(const QString& project) {
    QFile file(project);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    qor::PlomContents contents;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        contents.add(line.toStdString());
    }
    contents.add("[End]");
    const std::optional<qor::AreaData> areas = contents.areaData();
    if (!areas) return nullptr;
    for (const qor::AreaRecord& area : areas->areas) {
        if (area.areaNumber == 1 && area.length() > 0 && area[0].length() > 0) return area[0][0];
    }
    return nullptr;
}

QLineEdit* numericFieldIn(QWidget* parent) {
    auto* field = parent ? parent->findChild<QLineEdit*>(QStringLiteral("numericField")) : nullptr;
    return field && field->isVisible() && field->isEnabled() ? field : nullptr;
}

// The area editor with area 1 chosen by a click on its preview: the region panel unveiled.
QCoro::Task<bool> editArea1(Walk& walk, const app::SideMenuKey& side, const Shots& shots) {
    if (!co_await visit(walk, side.editor(), app::AreaEditorKeys::page(), shots, {})) co_return false;
    QWidget* entry = nullptr;
    if (!co_await Walk::until([&] { return (entry = Screen::find(app::AreaEditorKeys::previewRow(1, 0))) != nullptr; })) {
        walk.fail(QStringLiteral("no preview of area 1"));
        co_return false;
    }
    ko_test::clickAt(entry->mapToGlobal(entry->rect().center()));
    const auto unveiled = [] {
        QWidget* panel = Screen::find(app::AreaEditorKeys::regionSetting());
        QWidget* veil = panel ? panel->findChild<QWidget*>(app::AreaEditorKeys::veil()) : nullptr;
        return panel && veil && !veil->isVisible();
    };
    if (!co_await Walk::until(unveiled)) {
        walk.fail(QStringLiteral("a click on area 1 leaves the region panel veiled"));
        co_return false;
    }
    co_return true;
}

// A field of the program whose range a typed value passes: where it is, how its field is
// reached, what is typed into it (in and past its range) and what the saved file holds for it,
// written as the field shows it.
struct Target {
    const char* name;
    std::function<QCoro::Task<bool>(Walk&)> visit;
    // The open field, opening it first when it opens on demand (a cell of a table).
    std::function<QCoro::Task<QPointer<QLineEdit>>(Walk&)> open;
    // What the field shows now: its text while it is open, else what stands in its place.
    std::function<QString(QLineEdit*)> shown;
    QString inRange;
    QString pastRange;
    QString brought;  // what the value past the range is brought to
    std::function<QString(const QString& project)> saved;
};

struct Outcome {
    const char* target;
    Ending ending;
    bool connected = true;
    QString shown;
    QString saved;
    QStringList messages;
};

// Clicks into the target's field and waits for it to take the keyboard.
QCoro::Task<QPointer<QLineEdit>> clickedField(Walk& walk, std::function<QLineEdit*()> find, QString name) {
    QPointer<QLineEdit> field;
    if (!co_await Walk::until([&] { return (field = find()) != nullptr; })) {
        walk.fail(QStringLiteral("no field %1").arg(name));
        co_return QPointer<QLineEdit>();
    }
    if (!co_await clickInto(walk, field)) co_return QPointer<QLineEdit>();
    co_return field;
}

// Types `typed` into the target's field, ends the typing so, saves by Ctrl+S and reads what the
// field then shows and what the file holds.
// Return and Tab commit by themselves: the field shows `committed` before Ctrl+S is pressed.
QCoro::Task<std::optional<Outcome>> typeAndSave(Walk& walk, const Target& target, QString typed, Ending ending,
                                                QString committed, QString project) {
    QPointer<QLineEdit> field = co_await target.open(walk);
    if (!field) co_return std::nullopt;
    if (!co_await retype(walk, field, typed)) co_return std::nullopt;
    if (ending != Ending::none) {
        key(ending == Ending::returnKey ? QStringLiteral("Return") : QStringLiteral("Tab"));
        if (!co_await Walk::until([&] { return target.shown(field) == committed; })) {
            walk.fail(QStringLiteral("%1: after %2 the field shows %3, not %4")
                          .arg(QString::fromLatin1(target.name),
                               ending == Ending::returnKey ? QStringLiteral("Return") : QStringLiteral("Tab"),
                               target.shown(field), committed));
            co_return std::nullopt;
        }
    }
    Outcome outcome{target.name, ending, true, {}, {}, {}};
    if (!co_await saveByKeys(walk, &outcome.messages)) co_return std::nullopt;
    outcome.shown = target.shown(field);
    outcome.saved = target.saved(project);
    co_return outcome;
}

}  // namespace

// Scan Skip Count (0 to 5), a region's on delay in the area editor (1 to 128 as shown) and a
// point of the region's point table (within the area's range): a value past the range typed into
// each and saved in each way. The field shows the value it was brought to, and the file holds it.
TEST_F(TypedRangeKeysWalkTest, AValueTypedPastItsRangeIsSavedAsTheFieldShowsIt) {
    Walk walk(files.path());
    const app::InitialOperationKey operation;
    const app::SideMenuKey side;
    const Shots noShots;
    const QString project = walk.path(QStringLiteral("range.plom"));
    std::vector<Outcome> outcomes;
    const auto onDelay = app::AreaEditorKeys::parameter(QStringLiteral("on_delay"));
    const auto pointCell = [] {
        auto* table = dynamic_cast<app::DataTableWidget*>(Screen::find(app::AreaEditorKeys::pointsTable()));
        return table ? table->rowWidget(0) : nullptr;
    };

    const std::vector<Target> targets = {
        {"scan skip count",
         [&](Walk& w) {
             // The sensor settings: the last of the settings buttons (a single-layer sensor has no
             // region settings page before it).
             const int last = static_cast<int>(Screen::findAll(side.parameters().value()).size()) - 1;
             return visit(w, side.parameters(), QStringLiteral("sensorParameter"), noShots, {}, std::max(last, 0));
         },
         [](Walk& w) -> QCoro::Task<QPointer<QLineEdit>> {
             return clickedField(w, [] {
                 QLineEdit* field = nullptr;
                 for (QWidget* row : Screen::findAll(QStringLiteral("scan_skip_count"))) {
                     if (QLineEdit* f = numericFieldIn(row)) field = f;
                 }
                 return field;
             }, QStringLiteral("scan_skip_count"));
         },
         [](QLineEdit* field) { return field ? field->text() : QStringLiteral("<gone>"); },
         QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("5"),
         [](const QString& file) { return savedValue(file, QStringLiteral("scan_skip_count")).value_or(QStringLiteral("<none>")); }},
        {"on delay of a region",
         [&](Walk& w) { return editArea1(w, side, noShots); },
         [onDelay](Walk& w) -> QCoro::Task<QPointer<QLineEdit>> {
             return clickedField(w, [onDelay] { return numericFieldIn(Screen::find(onDelay)); }, onDelay);
         },
         [onDelay](QLineEdit*) {
             QLineEdit* field = numericFieldIn(Screen::find(onDelay));
             return field ? field->text() : QStringLiteral("<gone>");
         },
         QStringLiteral("3"), QStringLiteral("200"), QStringLiteral("128"),
         [](const QString& file) {
             const qor::RegionPtr region = savedRegion(file);
             const std::optional<int> value = region ? region->getRegionParam(qor::RegionParameterEnum::onDelay) : std::nullopt;
             // Shown one above the value held.
             return value ? QString::number(*value + 1) : QStringLiteral("<none>");
         }},
        {"point of the point table",
         [&](Walk& w) { return editArea1(w, side, noShots); },
         [pointCell](Walk& w) -> QCoro::Task<QPointer<QLineEdit>> {
             // The Y cell of the first point, opened by a double click.
             app::TableRowWidget* row = nullptr;
             if (!co_await Walk::until([&] { return (row = pointCell()) != nullptr && row->isVisible(); })) {
                 w.fail(QStringLiteral("no point table"));
                 co_return QPointer<QLineEdit>();
             }
             const auto cells = app::TableRowWidget::cellRects(app::TableRowWidget::columnShares(2), QRectF(row->rect()));
             ko_test::doubleClickAt(row->mapToGlobal(cells.at(2).center().toPoint()));
             QPointer<QLineEdit> field;
             const auto opened = [&] {
                 field = pointCell() ? numericFieldIn(pointCell()) : nullptr;
                 return field && field->hasFocus();
             };
             if (!co_await Walk::until(opened)) {
                 w.fail(QStringLiteral("a double click on a point's cell opens no field with the keyboard"));
                 co_return QPointer<QLineEdit>();
             }
             co_return field;
         },
         [pointCell](QLineEdit* field) {
             if (field && field->isVisible()) return field->text();
             app::TableRowWidget* row = pointCell();
             if (!row || row->shownElement().cellCount() < 2) return QStringLiteral("<no cell>");
             const auto* cell = dynamic_cast<const app::DataTableCell*>(row->shownElement().cell(1).get());
             return cell ? cell->text() : QStringLiteral("<no text>");
         },
         QStringLiteral("2700"), QStringLiteral("99999"), QStringLiteral("10000"),
         [](const QString& file) {
             const qor::RegionPtr region = savedRegion(file);
             const auto* polygon = region ? region->as<qor::RegionPolygonRecord>() : nullptr;
             return polygon && !polygon->vertices().empty() ? QString::number(polygon->vertices().front().y)
                                                            : QStringLiteral("<none>");
         }},
    };

    const auto script = [&]() -> QCoro::Task<> {
        if (!co_await chooseOperation(walk, operation.connectSensor())) co_return;
        if (!co_await connectTo(walk, QStringLiteral("127.0.0.1"), noShots)) co_return;
        if (!co_await walk.widget(app::StatusLabelKey().online().value())) co_return;
        const auto scanning = [&] { return !sensor.linesWithHeader("GT").empty() || !sensor.linesWithHeader("cGT").empty(); };
        if (!co_await Walk::until(scanning)) {
            walk.fail(QStringLiteral("the start-up sequence did not start the measurement"));
            co_return;
        }
        if (!co_await walk.noDialog()) co_return;
        if (!co_await visit(walk, side.editor(), app::AreaEditorKeys::page(), noShots, {})) co_return;
        // The project's file, chosen once by Save As.
        if (!co_await press(walk, QStringLiteral("toolBar.file.saveAs"))) co_return;
        if (!co_await walk.answerFileDialog(project)) co_return;
        QStringList first;
        if (!co_await answerUntil(walk, [&] { return QFile::exists(project) && !first.isEmpty(); }, &first)) co_return;

        // Connected to the sensor, then offline with the pages the sensor gave.
        for (const bool connected : {true, false}) {
          if (!connected) {
            if (!co_await press(walk, QStringLiteral("toolBar.sensor.disconnect"))) co_return;
            const auto offline = [] { return Screen::find(app::StatusLabelKey().offline().value()) != nullptr; };
            if (!co_await answerUntil(walk, offline)) co_return;
          }
          for (const Target& target : targets) {
            if (!co_await target.visit(walk)) co_return;
            for (const Ending ending : {Ending::none, Ending::returnKey, Ending::tab}) {
                // A value in range first, saved, so that each case starts from another value.
                const auto before = co_await typeAndSave(walk, target, target.inRange, Ending::tab, target.inRange, project);
                if (!before) co_return;
                if (before->saved != target.inRange) {
                    walk.fail(QStringLiteral("%1: the value in range %2 is saved as %3")
                                  .arg(QString::fromLatin1(target.name), target.inRange, before->saved));
                    co_return;
                }
                auto outcome = co_await typeAndSave(walk, target, target.pastRange, ending, target.brought, project);
                if (!outcome) co_return;
                outcome->connected = connected;
                outcomes.push_back(*outcome);
            }
          }
        }
        co_await quit(walk);
    };
    EXPECT_EQ(runProgram(script), 0);
    ASSERT_FALSE(walk.failed());
    ASSERT_EQ(outcomes.size(), 2 * 3 * targets.size());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Outcome& o = outcomes[i];
        const Target& target = targets[(i / 3) % targets.size()];
        SCOPED_TRACE(std::string(o.target) + ", " + endingName(o.ending) + (o.connected ? ", connected" : ", offline"));
        std::printf("%s, %s, %s: typed %s, shown %s, saved %s, told %s\n", o.connected ? "connected" : "offline", o.target,
                    endingName(o.ending), qPrintable(target.pastRange), qPrintable(o.shown), qPrintable(o.saved),
                    qPrintable(o.messages.join(QLatin1Char('|'))));
        EXPECT_EQ(o.shown.toStdString(), target.brought.toStdString());
        EXPECT_EQ(o.saved.toStdString(), o.shown.toStdString());
        // Return and Tab bring the value into its range on the screen; Ctrl+S at once says so.
        const bool told = o.messages.size() == 2 && o.messages.front().contains(target.pastRange) &&
                          o.messages.front().contains(QStringLiteral(" is used."));
        EXPECT_EQ(told, o.ending == Ending::none) << o.messages.join(QLatin1Char('|')).toStdString();
    }
}
