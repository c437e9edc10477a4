// The log player panel, its table and the jump dialog, driven the way a user does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>

#include "Button/CustomIconButton.h"
#include "Dialog/SettingsDialog.h"
#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"
#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogFileSelector.h"
#include "Page/Main/ContentView/MonitorMode/LogPlaySlider.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerWidget.h"
#include "Page/Main/ContentView/MonitorMode/LogReadProgressDialog.h"
#include "Page/Main/ContentView/MonitorMode/LogTable.h"
#include "Page/Main/ContentView/MonitorMode/LogTableModel.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswers.h"
#include "support/ScanLogText.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

// A load target that accepts everything and does nothing. Its empty edit states mean there is
// nothing to confirm, so a load goes straight to the choice of a file.
struct NoShell : ILogLoadTarget {
    LogLoadEditStates editStates() const override { return {}; }
    void clearLatestScan() override {}
    void resetAfterFailedLoad() override {}
    void setApplyingLoadedFile(bool) override {}
    QCoro::Task<> applyLogSettings(qor::QlxContents&, const SensorModelBase&, const std::optional<qor::AreaData>&,
                                   int, int, int, const std::vector<qor::InformationRecord>&,
                                   QPointer<QWidget>) override {
        // This makes the function a coroutine that ends at once. Without it the body would return
        // no task at all.
        co_return;
    }
    void setDistanceOnly(bool) override {}
    void setGrouping(int) override {}
};

// A shell whose taking over of a loaded log fails unexpectedly.
struct FailingShell : NoShell {
    // Keeps the last value given, so a test can see whether the flag was taken back after the
    // failure.
    void setApplyingLoadedFile(bool on) override { applying = on; }
    QCoro::Task<> applyLogSettings(qor::QlxContents&, const SensorModelBase&, const std::optional<qor::AreaData>&, int,
                                   int, int, const std::vector<qor::InformationRecord>&, QPointer<QWidget>) override {
        // The co_return behind the throw is never reached, but it makes this a coroutine. The
        // exception is therefore stored in the task and comes out where the task is awaited, as
        // with a failure in the middle of real work, and not at the call.
        throw std::runtime_error("the areas of the log could not be taken over");
        co_return;
    }
    bool applying = false;
};

// The model's information with `outputs` area outputs, optionally multi-layer and
// with or without its auxiliary output.
std::vector<qor::InformationRecord> logPlayerPanelInformation(int outputs, bool multiLayer, bool auxiliary) {
    std::vector<qor::InformationRecord> records = PluginFactory::make("KRX-62TBN")->information().records();
    // erase returns the element after the removed one, so the iterator moves on by itself only
    // when nothing was removed. Stepping in both cases would skip a record and could run past the
    // end.
    for (auto it = records.begin(); it != records.end();) {
        if ((it->key == "auxiliary_outputs" && !auxiliary) || (it->key == "supports_multi_layer" && !multiLayer)) {
            it = records.erase(it);
        } else {
            ++it;
        }
    }
    // The loop runs over a copy because push_back may move the records to new storage, which would
    // leave a loop over the vector itself with invalid iterators.
    for (const auto& r : std::vector<qor::InformationRecord>(records)) {
        if (r.key == "max_regions") {
            // The output count is a copy of the max_regions record with another key and value, so
            // its remaining fields keep a form the model already uses. With outputs = 3 the value
            // is "3".
            qor::InformationRecord out = r;
            out.key = "max_outputs";
            out.value = std::to_string(outputs);
            records.push_back(out);
        }
    }
    return records;
}

// The panel is driven with real notifiers and a load target that does nothing. Most tests put
// records straight into the player through load() and leave the file path out; the two tests of
// failing loads at the end build their own window, extractor and panel.
class LogPlayerPanelTest : public testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().useLocale(AppLocale::en);
        build();
    }
    // The old panel is destroyed before the new one is made, so two panels never follow the same
    // player at once. Events are processed at the end so that the layout is done before a test
    // measures or clicks. It is called again after a change of locale.
    void build() {
        panel.reset();
        panel = std::make_unique<LogPlayerWidget>(player, extractor, info);
        panel->resize(350, 560);
        panel->show();
        QApplication::processEvents();
    }
    // Fills the player without reading a file: path, records, then the first record as the shown
    // one. The path is only displayed and need not exist.
    void load(int count) {
        std::vector<ScanLogScan> scans;
        for (int i = 0; i < count; ++i) {
            // Detection changes every three rows, the layer alternates and the area runs from 1 to
            // 4. Row 4, for example, has timestamp 1100, detection 0x8003 because 4 / 3 = 1 is
            // odd, layer 0 and area 1. Tests rely on this pattern for their expected cells and
            // icons.
            scans.push_back({.timestamp = 1000 + 25 * i, .detection = (i / 3) % 2 ? 0x8003 : 0x0001,
                             .layer = i % 2, .areaNumber = 1 + i % 4});
        }
        player.setLogFilePath(QStringLiteral("/home/field/logs/line3_20240307.qlx"));
        player.setData(LogData(ScanLogText::records(scans)));
        player.updateLog(0);
        QApplication::processEvents();
    }
    // Finds a widget of the panel by its object name. The result is null when the name or the type
    // does not match.
    template <class T>
    T* find(const QString& key) const {
        return panel->findChild<T*>(key);
    }
    // A button counts as enabled when it has a press callback; an empty callback is how the panel
    // disables it.
    bool enabled(const QString& key) const {
        return static_cast<bool>(find<inputs::CustomIconButton>(key)->options().onPressed);
    }
    QTableView* view() const { return panel->table()->view(); }
    // A right click on a row of the table opens the jump dialog; null when none opened.
    inputs::SettingsDialog* openJumpDialogAt(int row) {
        // visualRect gives viewport coordinates, so the click has to be sent to the viewport and
        // not to the table view around it.
        const QRect cell = view()->visualRect(view()->model()->index(row, 0));
        QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, cell.center());
        inputs::SettingsDialog* dialog = nullptr;
        // The dialog may appear only after further events, so events run until a visible one is
        // found. If the wait ends without one, the pointer is still null and the caller's ASSERT
        // stops the test.
        spinUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<inputs::SettingsDialog*>(w); d && d->isVisible()) dialog = d;
            return dialog != nullptr;
        });
        return dialog;
    }
    QStringList headers() const {
        QStringList out;
        for (int c = 0; c < view()->model()->columnCount(); ++c)
            out << view()->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }

    // The members are declared in the order they depend on each other. The panel comes last and is
    // therefore destroyed first, while the player, the extractor and the sensor information it was
    // given still exist.
    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    NoShell shell;
    qor::MeasurementDataNotifier latest;
    qor::SensorInformationNotifier info;
    LogPlayerNotifier player{latest, [] { return 2; }};
    LogExtractor extractor{hardware, &messenger, shell, nullptr};
    std::unique_ptr<LogPlayerWidget> panel;
};

}  // namespace

TEST_F(LogPlayerPanelTest, ControlsFollowThePlayerState) {
    const QStringList jumps{LogPlayerKey::toStart(), LogPlayerKey::toPreviousOutputChange(),
                            LogPlayerKey::toOutputChange(), LogPlayerKey::toLast()};
    // The flags say what is expected of each group of controls in one state; jumps stands for all
    // four jump buttons together.
    struct Row {
        const char* name;
        bool browse, slider, jumps, play, pause, veil;
    };
    const auto check = [&](const Row& r) {
        SCOPED_TRACE(r.name);
        QApplication::processEvents();
        EXPECT_EQ(enabled(LogPlayerKey::browse()), r.browse);
        EXPECT_EQ(find<QSlider>(LogPlayerKey::slider())->isEnabled(), r.slider);
        for (const QString& key : jumps) EXPECT_EQ(enabled(key), r.jumps) << key.toStdString();
        EXPECT_EQ(enabled(LogPlayerKey::play()), r.play);
        EXPECT_EQ(enabled(LogPlayerKey::pause()), r.pause);
        EXPECT_EQ(panel->table()->veil()->isVisible(), r.veil);
    };
    check({"not loaded", true, false, false, false, false, false});
    EXPECT_EQ(find<QLabel>(LogPlayerKey::logTime())->text(), LogPlaySlider::noRecordText());
    // Selection is switched off while the player still holds no log, which shows that Browse
    // depends on this flag as well as on the state.
    player.setCanSelectFile(false);
    check({"load running", false, false, false, false, false, false});
    // The flag has to be given back first, or Browse would stay disabled in the ready state
    // checked next.
    player.setCanSelectFile(true);
    load(12);
    check({"ready", true, true, true, true, false, false});
    player.setState(LogPlayerState::playing);
    // While playing, Browse is off although selection is allowed, Pause takes the place of Play,
    // and the veil lies over the table. The slider and the jump buttons stay usable.
    check({"playing", false, true, true, false, true, true});
}

TEST_F(LogPlayerPanelTest, FileNameSliderAndTimeShowTheShownRecord) {
    EXPECT_EQ(LogFileSelector::fileName(QStringLiteral("C:/logs/a.qlx")), QStringLiteral("a.qlx"));
    // Only the forward slash separates folders, so a path with backslashes is shown whole.
    EXPECT_EQ(LogFileSelector::fileName(QStringLiteral("C:\\logs\\a.qlx")), QStringLiteral("C:\\logs\\a.qlx"));
    load(1);
    EXPECT_EQ(find<QLabel>(LogPlayerKey::fileName())->text(), QStringLiteral("line3_20240307.qlx"));
    auto* slider = find<QSlider>(LogPlayerKey::slider());
    // The slider holds record indexes, so its maximum is the count less one: 0 for a single
    // record.
    EXPECT_EQ(slider->maximum(), 0);
    EXPECT_EQ(find<QLabel>(LogPlayerKey::logTime())->text(), QStringLiteral("2024-03-07 09:05:03.250"));
    load(10);
    // Moving the slider moves the player, and the player publishes the shown scan to the
    // latest-measurement notifier: record 7 carries 1000 + 175 = 1175.
    slider->setValue(7);
    EXPECT_EQ(player.currentIndex(), 7);
    EXPECT_EQ(latest.value().timestamp, 1000 + 25 * 7);
}

TEST_F(LogPlayerPanelTest, TableColumnsFollowTheSensorInformation) {
    const auto& t = LocaleSettings::instance().currentTranslations().monitor().logPlayer().table();
    EXPECT_EQ(headers(), (QStringList{t.timestamp(), t.area(), t.output()}));  // no records: output shown
    // With outputs and layers in the information, the layer column comes in before the output
    // column. In row 1 the layer is stored as 1 and shown as 2, and the timestamp is 1000 + 25.
    info.update(logPlayerPanelInformation(3, true, true));
    load(4);
    EXPECT_EQ(headers(), (QStringList{t.timestamp(), t.area(), t.layer(), t.output()}));
    EXPECT_EQ(view()->model()->index(1, 2).data().toString(), QStringLiteral("2"));  // layer 1 shows 2
    EXPECT_EQ(view()->model()->index(1, 0).data().toString(), QStringLiteral("1025"));
    // The information changes while the records stay loaded, and the columns follow without a new
    // load: no layer support removes the layer column, and an output count of 0 removes the output
    // column.
    info.update(logPlayerPanelInformation(0, false, false));
    EXPECT_EQ(headers(), (QStringList{t.timestamp(), t.area()}));
}

// The columns share the whole width of the table by their weights once the panel is laid out,
// also after the panel grows.
TEST_F(LogPlayerPanelTest, ColumnsShareTheTableWidth) {
    for (const int width : {350, 500}) {
        panel->resize(width, 560);
        QApplication::processEvents();
        const int viewport = view()->viewport()->width();
        ASSERT_GT(viewport, 200);
        int sum = 0;
        for (int c = 0; c < view()->model()->columnCount(); ++c) sum += view()->columnWidth(c);
        // The sum has to be exact. Widths rounded down one by one could leave a gap at the right,
        // so the remainder has to go to one of the columns.
        EXPECT_EQ(sum, viewport) << width;
        // The weight is multiplied before the integer division: a viewport of 333 gives 3330 / 25
        // = 133, while dividing first would give 130.
        EXPECT_EQ(view()->columnWidth(0), viewport * 10 / 25) << width;  // timestamp 10 of 5 + 10 + 10
    }
}

TEST_F(LogPlayerPanelTest, RowsAreTappedSteppedWithArrowsAndVeiledWhilePlaying) {
    load(20);
    // The rectangle is kept because the same spot is clicked again later, through the veil.
    const QRect row5 = view()->visualRect(view()->model()->index(5, 0));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, row5.center());
    EXPECT_EQ(player.currentIndex(), 5);
    // A valid background marks the highlighted row of the shown record.
    EXPECT_EQ(view()->model()->index(5, 1).data(Qt::BackgroundRole).isValid(), true);
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(player.currentIndex(), 6);
    // Two steps up from 6 lead to 4. After the return to the start, another Up has to stay at 0
    // and neither wrap round nor become negative.
    QTest::keyClick(view(), Qt::Key_Up);
    QTest::keyClick(view(), Qt::Key_Up);
    EXPECT_EQ(player.currentIndex(), 4);
    player.returnToStart();
    QTest::keyClick(view(), Qt::Key_Up);
    EXPECT_EQ(player.currentIndex(), 0);

    player.setState(LogPlayerState::playing);
    QApplication::processEvents();
    QWidget* veil = panel->table()->veil();
    // QTest sends the event straight to the widget it is given, without looking for what lies on
    // top, so the click goes to the veil itself. The point is mapped from the viewport through
    // global coordinates, since the two widgets need not share an origin.
    QTest::mouseClick(veil, Qt::LeftButton, {}, veil->mapFromGlobal(view()->viewport()->mapToGlobal(row5.center())));
    // The key is sent to the view directly, which the veil cannot stop, so the table itself has to
    // ignore it while playing.
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(player.currentIndex(), 0);
    EXPECT_FALSE(view()->model()->index(0, 1).data(Qt::BackgroundRole).isValid());  // no highlight while playing
}

TEST_F(LogPlayerPanelTest, JumpDialogMovesToTheClosestTimestampOrNowhereOnCancel) {
    load(20);
    player.updateLog(3);
    struct Case {
        QString typed;  // empty: OK without editing
        bool ok;
        int expected;
    };
    // The records run from 1000 to 1475. 1262 is 12 away from 1250 and 13 from 1275, so record 10
    // wins. 5 lies before the first record and ends at 0; 999999999999, too large for 32 bits,
    // ends at the last one, 19. 1200 would match record 8 exactly, but Cancel leaves the player at
    // 3.
    for (const Case& c : {Case{{}, true, 3}, Case{QStringLiteral("1262"), true, 10}, Case{QStringLiteral("5"), true, 0},
                          Case{QStringLiteral("999999999999"), true, 19}, Case{QStringLiteral("1200"), false, 3}}) {
        // Every case starts from record 3, so a jump made by the case before cannot pass for the
        // result of this one.
        player.updateLog(3);
        inputs::SettingsDialog* dialog = openJumpDialogAt(3);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), LogPlayerKey::jumpDialog());
        auto* field = dialog->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        // The field opens with the timestamp of the clicked row, 1000 + 25 * 3 = 1075, which is
        // why OK without typing stays at record 3.
        EXPECT_EQ(field->text(), QStringLiteral("1075"));
        if (!c.typed.isEmpty()) {
            field->setFocus();
            // Everything is selected so that the typed digits replace the timestamp in the field
            // and are not added to it.
            field->selectAll();
            QTest::keyClicks(field, c.typed);
            QTest::keyClick(field, Qt::Key_Return);
        }
        (c.ok ? dialog->okButton() : dialog->cancelButton())->click();
        ASSERT_TRUE(spinUntil([&] { return !dialog || !dialog->isVisible(); }));
        QPointer<QWidget> gone = dialog;
        spinUntil([&] { return gone.isNull(); }, 500);
        EXPECT_EQ(player.currentIndex(), c.expected) << c.typed.toStdString();
    }
}

// The jump dialog opens with the keyboard in its time stamp field, and Tab goes on to OK.
TEST_F(LogPlayerPanelTest, JumpDialogOpensWithTheKeyboardInItsField) {
    load(20);
    player.updateLog(3);
    inputs::SettingsDialog* dialog = openJumpDialogAt(3);
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    // The dialog's own focusWidget is asked, which also answers when the window is not the active
    // one, as can happen in a test run without a window manager.
    EXPECT_EQ(dialog->focusWidget(), field);
    // EXPECT does not stop the test, so the key goes to the dialog when no widget has the focus,
    // and a null pointer is never passed on.
    QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Tab);
    EXPECT_EQ(dialog->focusWidget(), dialog->okButton());
    dialog->cancelButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !dialog->isVisible(); }));
    EXPECT_EQ(player.currentIndex(), 3);
}

// A row's output cell shows the monitor panel's icons in the panel's order: black-edged
// squares, output 3 at the left and output 1 at the right end, then the auxiliary output.
TEST_F(LogPlayerPanelTest, OutputIconsAreThePanelsWithOutputOneAtTheRight) {
    info.update(logPlayerPanelInformation(3, true, true));
    load(6);  // rows 0-2 detect output 1; rows 3-5 outputs 1 and 2 and the auxiliary output
    QTableView* table = panel->findChild<QTableView*>(LogPlayerKey::table());
    ASSERT_NE(table, nullptr);
    // The output column is the last one; its header is checked first, so that a changed column
    // order fails here and not in the pixels.
    const int outputColumn = table->model()->columnCount() - 1;
    ASSERT_EQ(table->model()->headerData(outputColumn, Qt::Horizontal).toString(),
              LocaleSettings::instance().currentTranslations().monitor().logPlayer().table().output());
    QImage image(table->viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The painter has its own block so that it has finished with the image before pixels are
        // read from it.
        QPainter painter(&image);
        table->viewport()->render(&painter);
    }
    // The colours come from the same source the icons are expected to use, so the test checks
    // their order and choice and not fixed colour values.
    const std::map<QRgb, std::string> names{
        {DetectIOColors::off().rgba(), "off"},
        {DetectIOColors::areaOutput(1, 3).rgba(), "1"},
        {DetectIOColors::areaOutput(2, 3).rgba(), "2"},
        {DetectIOColors::areaOutput(3, 3).rgba(), "3"},
        {DetectIOColors::auxiliary("Reference").rgba(), "ref"},
    };
    // The known colours met along the middle of the cell, left to right, each run once; a
    // dark pixel is an icon's edge.
    const auto sequence = [&](int row) {
        const QRect cell = table->visualRect(table->model()->index(row, outputColumn));
        std::vector<std::string> seen;
        // The walk follows one pixel row through the middle of the cell. Pixels that are neither
        // dark nor a known colour, such as blended borders and the background, are skipped, and a
        // name is added only when it differs from the last one. Two neighbouring icons of the same
        // colour stay apart because an edge lies between them.
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb pixel = image.pixel(x, cell.center().y());
            std::string name;
            if (std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 100) {
                name = "edge";
            } else if (const auto it = names.find(pixel); it != names.end()) {
                name = it->second;
            }
            if (!name.empty() && (seen.empty() || seen.back() != name)) seen.push_back(name);
        }
        return seen;
    };
    using Seq = std::vector<std::string>;
    // Row 1 has detection 0x0001: outputs 3 and 2 are off, output 1 is on and the auxiliary output
    // is off. Row 4 has 0x8003, which also turns on output 2 and the auxiliary output.
    EXPECT_EQ(sequence(1), (Seq{"edge", "off", "edge", "off", "edge", "1", "edge", "off", "edge"}));
    EXPECT_EQ(sequence(4), (Seq{"edge", "off", "edge", "2", "edge", "1", "edge", "ref", "edge"}));
}

TEST_F(LogPlayerPanelTest, PanelGrabsInEnglishAndJapanese) {
    // When the variable is not set the folder is empty, and the test only checks the width without
    // writing pictures.
    const QByteArray folder = qgetenv("LOGPLAYER_GRAB_DIR");
    info.update(logPlayerPanelInformation(3, true, true));
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        LocaleSettings::instance().useLocale(locale);
        // The panel is built anew under each locale, so all of its texts are created in that
        // language.
        build();
        load(30);
        player.updateLog(4);
        const QImage image = panel->grab().toImage();
        // Longer texts in either language must not widen the panel. The grab is measured in device
        // pixels, so 350 holds for a scale factor of one.
        EXPECT_EQ(image.width(), 350);
        if (!folder.isEmpty()) {
            image.save(QString::fromLocal8Bit(folder) + (locale == AppLocale::en ? "/panel_en.png" : "/panel_ja.png"));
        }
    }
    // The locale belongs to a singleton that outlives this test, so English is put back for
    // whatever runs next.
    LocaleSettings::instance().useLocale(AppLocale::en);
}

// Browse starts a load nobody awaits: when it fails unexpectedly the user sees the error
// dialog with the failure, and Browse works again instead of staying disabled.
TEST_F(LogPlayerPanelTest, ALoadThatFailsUnexpectedlyIsShownAndBrowseWorksAgain) {
    const QString path = host.path(QStringLiteral("failing.qlx"));
    {
        // The block closes the file, so its content is fully written before the load opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ScanLogText::file({{.timestamp = 1000}, {.timestamp = 1025}}).toUtf8());
    }
    host.dialogAnswer = path;
    QWidget window;
    window.resize(400, 600);
    FailingShell failing;
    LogExtractor failingExtractor{hardware, &messenger, failing, QPointer<QWidget>(&window)};
    auto* failingPanel = new LogPlayerWidget(player, failingExtractor, info, &window);
    window.show();
    // The callback is fetched anew at each use because the panel changes it with its state. An
    // empty one means that Browse is disabled, so the result also serves as a check.
    const auto browse = [&] {
        return failingPanel->findChild<inputs::CustomIconButton*>(LogPlayerKey::browse())->options().onPressed;
    };
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        // The cast gives this return the same type as the one in the loop, which a lambda without
        // a stated return type needs.
        return static_cast<QDialog*>(nullptr);
    };

    ASSERT_TRUE(browse());
    // The first call fetches the callback and the second runs it. It returns without waiting for
    // the load, so the failure has to be waited for below.
    browse()();
    ASSERT_TRUE(shelltest::runUntil([&] { return errorDialog() != nullptr; }));
    QStringList lines;
    for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine")))
        lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("the areas of the log could not be taken over")))
        << lines.join('|').toStdString();
    // Browse is already usable while the error is still on the screen, and is checked again after
    // the dialog has been closed.
    EXPECT_TRUE(browse());
    // The flag is set before the log is taken over, so it has to be taken back on the way out of
    // the exception as well.
    EXPECT_FALSE(failing.applying);
    errorDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(shelltest::runUntil([] { return !UnhandledError::isShowing(); }));
    EXPECT_TRUE(browse());
}

// A step of the read that fails unexpectedly once the whole file has been read: the failure is
// shown, the progress dialog closes, nothing of the file is kept, and Browse works again.
TEST_F(LogPlayerPanelTest, AReadThatFailsUnexpectedlyClosesItsProgressAndEndsTheLoad) {
    const QString path = host.path(QStringLiteral("cut.qlx"));
    QByteArray text = ScanLogText::file({{.timestamp = 1000}, {.timestamp = 1025}}).toUtf8();
    // Without its last line end the lines count past the file's size, and the read settles the
    // count at the size once the parse has ended.
    text.chop(2);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    host.dialogAnswer = path;
    QWidget window;
    window.resize(400, 600);
    // This target never fails, so the only failure in the test is the one thrown by the progress
    // listener.
    NoShell quiet;
    LogExtractor cutExtractor{hardware, &messenger, quiet, QPointer<QWidget>(&window)};
    // The size is taken after the line end has been cut off and so equals the size on disk.
    const qint64 size = text.size();
    const qor::Subscription failing = cutExtractor.listenProgress([&] {
        // The last line takes the count from below the size to two past it, so the condition does
        // not hold during the parse. It holds first when the count is set back to the size, and
        // the exception then comes out of that step of the read.
        if (cutExtractor.progress().value() == size) throw std::runtime_error("the progress could not be shown");
    });
    auto* cutPanel = new LogPlayerWidget(player, cutExtractor, info, &window);
    window.show();
    const auto browse = [&] {
        return cutPanel->findChild<inputs::CustomIconButton*>(LogPlayerKey::browse())->options().onPressed;
    };
    // The error dialog is found by its object name, while the progress dialog below is found by
    // its type. Both searches look at visible top-level widgets only, so a closed dialog that
    // still exists does not count.
    const auto visible = [](const QString& name) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == name) return qobject_cast<QDialog*>(w);
        }
        return static_cast<QDialog*>(nullptr);
    };
    const auto progressOpen = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && qobject_cast<LogReadProgressDialog*>(w)) return true;
        }
        return false;
    };

    ASSERT_TRUE(browse());
    browse()();
    // The long limit is only an upper bound: the wait ends as soon as the error dialog is visible.
    ASSERT_TRUE(shelltest::runUntil([&] { return visible(UnhandledError::dialogKey()) != nullptr; }, 60000));
    QStringList lines;
    for (const QLabel* label : visible(UnhandledError::dialogKey())->findChildren<QLabel*>(QStringLiteral("messageLine")))
        lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("the progress could not be shown"))) << lines.join('|').toStdString();
    // The progress dialog has to close by itself, before the error is dismissed. If it stayed open
    // it would go on covering the window after the load had failed.
    EXPECT_TRUE(shelltest::runUntil([&] { return !progressOpen(); }, 60000));
    visible(UnhandledError::dialogKey())->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(shelltest::runUntil([] { return !UnhandledError::isShowing(); }, 60000));
    // The load has ended without a second message about the file, which would hold it until
    // answered.
    EXPECT_TRUE(shelltest::runUntil([&] { return player.canSelectFile(); }, 60000));
    // The final state is that of a load that never took place, except for the extractor's failure
    // mark: Browse has its callback again and the player keeps no path.
    EXPECT_TRUE(browse());
    EXPECT_TRUE(cutExtractor.hasFailed());
    EXPECT_TRUE(player.logFilePath().isEmpty());
}
