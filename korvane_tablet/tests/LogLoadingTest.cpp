// Loading a scan log through the host's file services and the read and parse
// workers, with files written by the project's own writer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QWidget>

#include <QCoroTask>

#include "Hardware/HardwareAccessor.h"
#include "Messenger.h"
#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogParserExt.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerWidget.h"
#include "Page/Main/ContentView/MonitorMode/LogReadProgressDialog.h"
#include "Button/CustomIconButton.h"
#include "Page/Keys/LogPlayerKey.h"
#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswerer.h"
#include "support/DialogAnswers.h"
#include "support/CutScanLogs.h"
#include "support/FakeLogLoadTarget.h"
#include "support/ScanLogText.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

using FakeLoadTarget = test::FakeLogLoadTarget;

// Timestamps start at 1000 and step by 25, so scan i carries 1000 + 25 * i and scan 39 carries
// 1975. Detection cycles through 0, 1, 2. The tests compute the values they expect from the same
// formula.
std::vector<ScanLogScan> scans(int count) {
    std::vector<ScanLogScan> out;
    for (int i = 0; i < count; ++i) out.push_back({.timestamp = 1000 + 25 * i, .detection = i % 3});
    return out;
}

// The members refer to one another, so their order counts: the messenger comes before the host and
// the accessor that are given it, and the screen before the answerer and the extractor that take
// its address. Destruction runs the other way round.
class LogLoadingTest : public testing::Test {
protected:
    // The locale lives in a singleton that outlasts a test, so it is set here each time. Otherwise
    // a locale left by an earlier test would carry over into this one.
    void SetUp() override {
        LocaleSettings::instance().useLocale(AppLocale::en);
        screen.resize(400, 300);
        screen.show();
    }
    // Writes the file, waits for the write to end and makes its path the answer of the next file
    // dialog, so a following perform() picks it. Some callers ignore the returned path and want
    // only this effect. EXPECT is used because ASSERT returns without a value and does not compile
    // in a function that returns one.
    QString file(const QString& name, const QString& text) {
        EXPECT_TRUE(QCoro::waitFor(hardware.write(host.path(name), text)));
        host.dialogAnswer = host.path(name);
        return host.path(name);
    }
    // Runs an event loop until the load has ended, so the dialogs and the workers go on while the
    // test waits. True means the file was loaded; an empty optional is what refused files, a
    // declined confirmation and a cancelled file choice give.
    std::optional<bool> perform() { return QCoro::waitFor(extractor.perform(player)); }
    // Puts the lines of all alerts into one list, so comparing it with a single message also
    // proves that no second alert was shown.
    QStringList alertLines() const {
        QStringList lines;
        for (const auto& a : answerer.alerts) lines += a.lines;
        return lines;
    }
    QStringList alertKeys() const {
        QStringList keys;
        for (const auto& a : answerer.alerts) keys += a.key;
        return keys;
    }

    engine::Messenger messenger;
    TempFolderHost host{messenger};
    HardwareAccessor hardware{&messenger};
    QWidget screen;
    test::DialogAnswerer answerer{&screen};
    FakeLoadTarget target;
    qor::MeasurementDataNotifier latest;
    LogPlayerNotifier player{latest, [] { return 1; }};
    LogExtractor extractor{hardware, &messenger, target, &screen};
};

}  // namespace

TEST_F(LogLoadingTest, AWrittenLogLoadsCompletelyAndIsApplied) {
    // A few lines per fetch: the load crosses hundreds of batches, far more than the
    // reader may send ahead of the parser.
    host.fetchBatchBytes = 100;
    const QString path = file("run.qlx", ScanLogText::file(scans(40)));
    EXPECT_EQ(perform(), std::optional<bool>(true));
    EXPECT_TRUE(answerer.alerts.empty());
    // Progress is measured in bytes, so a complete load ends exactly at the size of the file on
    // disk.
    EXPECT_EQ(extractor.progress().value(), QFileInfo(path).size());
    // perform() reads and parses but leaves the player in the loading state with the records still
    // in the extractor. Only the applyLogSettings step below hands them over and makes the player
    // ready.
    EXPECT_EQ(player.state(), LogPlayerState::loading);
    EXPECT_EQ(player.logFilePath(), path);
    EXPECT_EQ(target.clears, 1);
    ASSERT_EQ(extractor.contents().records().size(), 40u);

    EXPECT_TRUE(QCoro::waitFor(LogParserExt::applyLogSettings(target, player, extractor.contents(), &screen)));
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.data().length(), 40);
    // The last record, 1000 + 25 * 39 = 1975, shows that neither the tail of the file nor the
    // order was lost across the batches.
    EXPECT_EQ(player.data()[39].measurementData.timestamp, 1000 + 25 * 39);
    // The records went to the player: a large log is not held twice.
    EXPECT_FALSE(extractor.contents().hasRecords());
    // The scan cycle can still be read from the contents after the records have moved out of them.
    EXPECT_EQ(player.scanCycle(), extractor.contents().scanMsec());
    EXPECT_EQ(target.distanceOnly, std::optional<bool>(false));
    EXPECT_EQ(target.grouping, std::optional<int>(1));
}

TEST_F(LogLoadingTest, ProgressCountsBytesSoMultiByteTextStillLoads) {
    QString text = ScanLogText::file(scans(3));
    // In UTF-8 the eleven characters of the new name take 33 bytes, while the fourteen Latin
    // letters and space they replace take 14. A progress count in characters would therefore fall
    // 22 short of the file size for each replaced name.
    text.replace(QStringLiteral("Korvane Ostrel"), QStringLiteral("コルヴァネ・オストレル"));
    const QString path = file("ja.qlx", text);
    EXPECT_EQ(perform(), std::optional<bool>(true));
    EXPECT_EQ(extractor.progress().value(), QFileInfo(path).size());
    EXPECT_EQ(extractor.contents().records().size(), 3u);
}

// Files with no whole record to play: the load ends with the message that names why and
// the player holds nothing. (A damaged log with whole records before the damage plays
// them: see the cut logs below.)
TEST_F(LogLoadingTest, FilesWithoutAWholeRecordAreRefusedWithTheirMessage) {
    const QString body = QString::fromStdString(ScanLogText::body(scans(6)));
    const QString head = QString::fromStdString(ScanLogText::header());
    QString brokenFirst = head + body;
    // Only the first date is overwritten, by a text that is also ten characters long, so the
    // length of the file and the records after the first stay as they were.
    brokenFirst.replace(brokenFirst.indexOf(QStringLiteral("2024-03-07")), 10, QStringLiteral("not a date"));
    // The text is taken by value, so the replacement works on a copy and the head stays usable for
    // the other cases.
    const auto unknownModel = [](QString text) {
        return text.replace(QStringLiteral("KRX-62TBN"), QStringLiteral("XYZ-1"));
    };
    struct Case {
        const char* name;
        QString text;
        QString message;
        LogPlayerState state;
        // A refused model leaves the window as it was, whatever the file's body holds.
        bool windowReset;
    };
    const Translations& t = LocaleSettings::instance().currentTranslations();
    // The cases run one after another on the same extractor and player, so each also starts from
    // whatever the one before left behind: "first record broken" begins with the player in the
    // loading state of "header only". The third case has two defects and shows that the refused
    // model decides the message and that no reset happens.
    const std::vector<Case> cases{
        {"plain text", QStringLiteral("hello\r\nworld\r\n"), t.message().logPlay().notSupportedModel(),
         LogPlayerState::notLoaded, false},
        {"unknown model", unknownModel(head) + body, t.message().logPlay().notSupportedModel(),
         LogPlayerState::notLoaded, false},
        {"unknown model, first record broken", unknownModel(brokenFirst), t.message().logPlay().notSupportedModel(),
         LogPlayerState::notLoaded, false},
        {"header only", head, t.message().logPlay().readFailed(), LogPlayerState::loading, false},
        {"first record broken", brokenFirst, t.message().logPlay().readFailed(), LogPlayerState::notLoaded, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.alerts.clear();
        // The target's counters run on through all cases, so each case compares the difference
        // from its own start.
        const int resetsBefore = target.resets;
        const int clearsBefore = target.clears;
        // Each run of blanks and commas becomes one underscore, so "unknown model, first record
        // broken" is written as unknown_model_first_record_broken.qlx.
        file(QString::fromLatin1(c.name).replace(QRegularExpression(QStringLiteral("[ ,]+")), QStringLiteral("_")) +
                 QStringLiteral(".qlx"),
             c.text);
        const std::optional<bool> result = perform();
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(alertLines(), QStringList{c.message});
        EXPECT_EQ(player.state(), c.state);
        EXPECT_EQ(player.data().length(), 0);
        EXPECT_EQ(target.resets - resetsBefore, c.windowReset ? 1 : 0);
        // A model is refused before the latest scan is cleared and before any record is kept, so
        // what was on the screen survives the attempt.
        if (c.message == t.message().logPlay().notSupportedModel()) {
            EXPECT_EQ(target.clears, clearsBefore);
            EXPECT_FALSE(extractor.contents().hasRecords());
        }
    }
}

TEST_F(LogLoadingTest, CancelStopsTheReadAtOnceAndResets) {
    const QString path = file("long.qlx", ScanLogText::file(scans(2000)));
    // The reading stops about halfway, so the dialog is up and the load unfinished
    // however fast the machine reads.
    host.holdReadingAfterBytes = static_cast<std::size_t>(QFileInfo(path).size() / 2);
    // The task starts running at the call and is not awaited yet, because the cancel button has to
    // be pressed while the load is under way.
    auto loading = extractor.perform(player);
    LogReadProgressDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        // The dialog is looked for by name below the window first and then by type among the
        // top-level widgets, so the test does not depend on how it is parented.
        dialog = screen.window()->findChild<LogReadProgressDialog*>(QStringLiteral("LogExtractorReadProgress"));
        if (!dialog) {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<LogReadProgressDialog*>(w)) dialog = d;
            }
        }
        return dialog && dialog->isVisible();
    }));
    dialog->cancelButton()->click();
    const std::optional<bool> result = QCoro::waitFor(std::move(loading));
    // Stopped before the end: reported as a failed read (here, or by the caller
    // when some records had already arrived).
    EXPECT_NE(result, std::optional<bool>(true));
    EXPECT_LT(extractor.progress().value(), QFileInfo(path).size());
    const qint64 stoppedAt = extractor.progress().value();
    // The condition never holds, so this simply lets events run for the whole limit. A batch still
    // on its way would move the progress in that time.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(extractor.progress().value(), stoppedAt);  // nothing more is read
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    // One cancelled load resets the window exactly once, although both the reading and the parsing
    // come to an end.
    EXPECT_EQ(target.resets, 1);
}

TEST_F(LogLoadingTest, EditsAreConfirmedFirstAndAWrongExtensionIsRefused) {
    target.edits.area = true;
    target.edits.sensorParameter = true;
    // The automatic answers are turned off so that the confirmation stays open for answerDialog,
    // which returns what it showed and presses the button with index 1.
    answerer.answerAlerts = false;
    file("run.qlx", ScanLogText::file(scans(2)));
    auto loading = extractor.perform(player);
    const std::optional<ShownDialog> confirm = answerDialog(1);  // No
    ASSERT_TRUE(confirm);
    const Translations& t = LocaleSettings::instance().currentTranslations();
    // The expected text is the confirmation itself followed by one "- " line for each kind of edit
    // set above, in this order.
    QStringList expected = t.message().readFromSensor().confirm();
    expected << QStringLiteral("- ") + t.message().settings().area()
             << QStringLiteral("- ") + t.message().settings().sensorParameter();
    EXPECT_EQ(confirm->lines, expected);
    EXPECT_EQ(QCoro::waitFor(std::move(loading)), std::nullopt);
    // No file dialog title was recorded, so the question about the edits comes before the choice
    // of a file, and a No ends the load there.
    EXPECT_TRUE(host.dialogTitles.isEmpty());
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
}

TEST_F(LogLoadingTest, NoChoiceLeavesThePlayerAsItWas) {
    // An empty answer stands for a file dialog closed without a choice. The result is the same
    // empty optional as for a refused file, but nothing is cleared.
    host.dialogAnswer.reset();
    EXPECT_EQ(perform(), std::nullopt);
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    EXPECT_EQ(target.clears, 0);
}

TEST_F(LogLoadingTest, AnAreaSectionWithoutLayersKeepsThePluginsCounts) {
    std::vector<qor::InformationRecord> records{{"max_areas", {}, "10"}, {"number_of_layers", {}, "4"},
                                                {"max_regions", {}, "zz"}};
    // Without an area section the counts come from the records. The expected 16 is "10" read in
    // base sixteen, "4" gives 4, and "zz" is no number, so 5 is expected in its place.
    const LogParserExt::Counts none = LogParserExt::counts(records, std::nullopt);
    EXPECT_EQ(none.maxAreas, 16);
    EXPECT_EQ(none.layers, 4);
    EXPECT_EQ(none.maxRegions, 5);
    // The section holds one area that has no layers: the area count follows the section and
    // becomes 1, while the layer count stays at the 4 of the records instead of dropping to 0.
    qor::AreaData noLayers(std::vector<qor::AreaRecord>{qor::AreaRecord::empty(0, 3, 0)});
    const LogParserExt::Counts c = LogParserExt::counts(records, noLayers);
    EXPECT_EQ(c.maxAreas, 1);
    EXPECT_EQ(c.layers, 4);
    // A section that is present but holds no areas counts as none, so the 16 of the records comes
    // back.
    const LogParserExt::Counts empty = LogParserExt::counts(records, qor::AreaData());
    EXPECT_EQ(empty.maxAreas, 16);
    // A filled section overrides all three counts. Its arguments are areas, regions and layers in
    // that order, hence 2, 7 and 3 below.
    const LogParserExt::Counts full =
        LogParserExt::counts(records, qor::AreaData::empty(2, 7, 3));
    EXPECT_EQ(full.maxAreas, 2);
    EXPECT_EQ(full.layers, 3);
    EXPECT_EQ(full.maxRegions, 7);
}

TEST_F(LogLoadingTest, TheBrowseContractRefusesNewChoicesWhileLoadingThenApplies) {
    file("run.qlx", ScanLogText::file(scans(5)));
    std::vector<bool> canSelect;
    // Only changes are stored, so repeated notifications with the same value do not lengthen the
    // list. The subscription has to be kept in a variable for the time of the load, and as it is
    // declared after the vector it is gone before the vector its callback writes to.
    const qor::Subscription watch = player.listen([&] {
        if (canSelect.empty() || canSelect.back() != player.canSelectFile()) canSelect.push_back(player.canSelectFile());
    });
    QCoro::waitFor(extractor.loadAndApply(player));
    // Selection goes off once and comes back once. A load that allowed a new choice between
    // reading and applying would give a longer list.
    EXPECT_EQ(canSelect, (std::vector<bool>{false, true}));
    // The target is told that applying begins and then that it has ended, exactly one pair for one
    // load.
    EXPECT_EQ(target.applyingFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(target.applies, 1);
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.data().length(), 5);
    EXPECT_TRUE(answerer.alerts.empty());
}

// A recording cut off while it was written, through the stand-in file service that hands out
// a few lines per fetch; the host's own reader takes the same cuts in HostAppEndToEndTest.
TEST_F(LogLoadingTest, ALogCutInsideItsLastRecordPlaysTheRecordsBeforeTheCutThenSaysSo) {
    host.fetchBatchBytes = 100;
    // The shared check decides which cuts are made and writes each through this callback. file()
    // also makes the written file the answer of the file dialog, so the check's next browse opens
    // it.
    test::checkCutScanLogsThroughBrowse(player, extractor, answerer, &screen,
                                        [this](const QString& name, const QString& text) { file(name, text); });
}
