// Loading a scan log through the host's file services and the read and parse
// workers, with files written by the project's own writer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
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
#include "support/ScanLogText.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

struct FakeLoadTarget : ILogLoadTarget {
    LogLoadEditStates edits;
    int clears = 0;
    int resets = 0;
    int applies = 0;
    int layers = -1;
    std::optional<bool> distanceOnly;
    std::optional<int> grouping;

    LogLoadEditStates editStates() const override { return edits; }
    void clearLatestScan() override { ++clears; }
    void resetAfterFailedLoad() override { ++resets; }
    void setApplyingLoadedFile(bool applying) override { applyingFlags.push_back(applying); }
    std::vector<bool> applyingFlags;
    QCoro::Task<> applyLogSettings(qor::QlxContents&, const SensorModelBase&, const std::optional<qor::AreaData>&,
                                   int, int, int l, const std::vector<qor::InformationRecord>&,
                                   QPointer<QWidget>) override {
        ++applies;
        layers = l;
        co_return;
    }
    void setDistanceOnly(bool value) override { distanceOnly = value; }
    void setGrouping(int value) override { grouping = value; }
};

std::vector<ScanLogScan> scans(int count) {
    std::vector<ScanLogScan> out;
    for (int i = 0; i < count; ++i) out.push_back({.timestamp = 1000 + 25 * i, .detection = i % 3});
    return out;
}

class LogLoadingTest : public testing::Test {
protected:
    void SetUp() override {
        LocaleSettings::instance().useLocale(AppLocale::en);
        screen.resize(400, 300);
        screen.show();
    }
    QString file(const QString& name, const QString& text) {
        EXPECT_TRUE(QCoro::waitFor(hardware.write(host.path(name), text)));
        host.dialogAnswer = host.path(name);
        return host.path(name);
    }
    std::optional<bool> perform() { return QCoro::waitFor(extractor.perform(player)); }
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
    EXPECT_EQ(extractor.progress().value(), QFileInfo(path).size());
    EXPECT_EQ(player.state(), LogPlayerState::loading);
    EXPECT_EQ(player.logFilePath(), path);
    EXPECT_EQ(target.clears, 1);
    ASSERT_EQ(extractor.contents().records().size(), 40u);

    EXPECT_TRUE(QCoro::waitFor(LogParserExt::applyLogSettings(target, player, extractor.contents(), &screen)));
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.data().length(), 40);
    EXPECT_EQ(player.data()[39].measurementData.timestamp, 1000 + 25 * 39);
    EXPECT_EQ(player.scanCycle(), extractor.contents().scanMsec());
    EXPECT_EQ(target.distanceOnly, std::optional<bool>(false));
    EXPECT_EQ(target.grouping, std::optional<int>(1));
}

TEST_F(LogLoadingTest, ProgressCountsBytesSoMultiByteTextStillLoads) {
    QString text = ScanLogText::file(scans(3));
    text.replace(QStringLiteral("Korvane Ostrel"), QStringLiteral("コルヴァネ・オストレル"));
    const QString path = file("ja.qlx", text);
    EXPECT_EQ(perform(), std::optional<bool>(true));
    EXPECT_EQ(extractor.progress().value(), QFileInfo(path).size());
    EXPECT_EQ(extractor.contents().records().size(), 3u);
}

TEST_F(LogLoadingTest, BadFilesEndWithTheirMessageAndNeverAPartialPlayer) {
    const QString body = QString::fromStdString(ScanLogText::body(scans(6)));
    const QString head = QString::fromStdString(ScanLogText::header());
    QString brokenFirst = head + body;
    brokenFirst.replace(brokenFirst.indexOf(QStringLiteral("2024-03-07")), 10, QStringLiteral("not a date"));
    struct Case {
        const char* name;
        QString text;
        QString message;
        LogPlayerState state;
    };
    const Translations& t = LocaleSettings::instance().currentTranslations();
    const std::vector<Case> cases{
        {"plain text", QStringLiteral("hello\r\nworld\r\n"), t.message().logPlay().notSupportedModel(),
         LogPlayerState::notLoaded},
        {"unknown model", QString(head).replace(QStringLiteral("KRX-62TBN"), QStringLiteral("XYZ-1")) + body,
         t.message().logPlay().notSupportedModel(), LogPlayerState::notLoaded},
        {"header only", head, t.message().logPlay().readFailed(), LogPlayerState::loading},
        {"first record broken", brokenFirst, t.message().logPlay().readFailed(), LogPlayerState::notLoaded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.alerts.clear();
        file(QString::fromLatin1(c.name).replace(' ', '_') + QStringLiteral(".qlx"), c.text);
        const std::optional<bool> result = perform();
        EXPECT_EQ(result, std::nullopt);
        EXPECT_EQ(alertLines(), QStringList{c.message});
        EXPECT_EQ(player.state(), c.state);
    }
}

TEST_F(LogLoadingTest, CancelStopsTheReadAtOnceAndResets) {
    const QString path = file("long.qlx", ScanLogText::file(scans(2000)));
    auto loading = extractor.perform(player);
    LogReadProgressDialog* dialog = nullptr;
    ASSERT_TRUE(spinUntil([&] {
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
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(extractor.progress().value(), stoppedAt);  // nothing more is read
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    EXPECT_EQ(target.resets, 1);
}

TEST_F(LogLoadingTest, EditsAreConfirmedFirstAndAWrongExtensionIsRefused) {
    target.edits.area = true;
    target.edits.sensorParameter = true;
    answerer.answerAlerts = false;
    file("run.qlx", ScanLogText::file(scans(2)));
    auto loading = extractor.perform(player);
    const std::optional<ShownDialog> confirm = answerDialog(1);  // No
    ASSERT_TRUE(confirm);
    const Translations& t = LocaleSettings::instance().currentTranslations();
    QStringList expected = t.message().readFromSensor().confirm();
    expected << QStringLiteral("- ") + t.message().settings().area()
             << QStringLiteral("- ") + t.message().settings().sensorParameter();
    EXPECT_EQ(confirm->lines, expected);
    EXPECT_EQ(QCoro::waitFor(std::move(loading)), std::nullopt);
    EXPECT_TRUE(host.dialogTitles.isEmpty());
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
}

TEST_F(LogLoadingTest, NoChoiceLeavesThePlayerAsItWas) {
    host.dialogAnswer.reset();
    EXPECT_EQ(perform(), std::nullopt);
    EXPECT_EQ(player.state(), LogPlayerState::notLoaded);
    EXPECT_EQ(target.clears, 0);
}

TEST_F(LogLoadingTest, AnAreaSectionWithoutLayersKeepsThePluginsCounts) {
    std::vector<qor::InformationRecord> records{{"max_areas", {}, "10"}, {"number_of_layers", {}, "4"},
                                                {"max_regions", {}, "zz"}};
    const LogParserExt::Counts none = LogParserExt::counts(records, std::nullopt);
    EXPECT_EQ(none.maxAreas, 16);
    EXPECT_EQ(none.layers, 4);
    EXPECT_EQ(none.maxRegions, 5);
    qor::AreaData noLayers(std::vector<qor::AreaRecord>{qor::AreaRecord::empty(0, 3, 0)});
    const LogParserExt::Counts c = LogParserExt::counts(records, noLayers);
    EXPECT_EQ(c.maxAreas, 1);
    EXPECT_EQ(c.layers, 4);
    const LogParserExt::Counts empty = LogParserExt::counts(records, qor::AreaData());
    EXPECT_EQ(empty.maxAreas, 16);
    const LogParserExt::Counts full =
        LogParserExt::counts(records, qor::AreaData::empty(2, 7, 3));
    EXPECT_EQ(full.maxAreas, 2);
    EXPECT_EQ(full.layers, 3);
    EXPECT_EQ(full.maxRegions, 7);
}

TEST_F(LogLoadingTest, TheBrowseContractRefusesNewChoicesWhileLoadingThenApplies) {
    file("run.qlx", ScanLogText::file(scans(5)));
    std::vector<bool> canSelect;
    const qor::Subscription watch = player.listen([&] {
        if (canSelect.empty() || canSelect.back() != player.canSelectFile()) canSelect.push_back(player.canSelectFile());
    });
    QCoro::waitFor(extractor.loadAndApply(player));
    EXPECT_EQ(canSelect, (std::vector<bool>{false, true}));
    EXPECT_EQ(target.applyingFlags, (std::vector<bool>{true, false}));
    EXPECT_EQ(target.applies, 1);
    EXPECT_EQ(player.state(), LogPlayerState::ready);
    EXPECT_EQ(player.data().length(), 5);
    EXPECT_TRUE(answerer.alerts.empty());
}

// A recording cut off while it was written (a power loss, a kill) ends inside its last
// record. Through the log player's Browse button: the whole records before the cut
// load and play, and once they are loaded the user is told that reading stopped at
// invalid content; the damaged record is never played with what is missing read as
// zeros. The same for a line that is not valid further up. A file without one whole
// record is refused with that message.
TEST_F(LogLoadingTest, ALogCutInsideItsLastRecordPlaysTheRecordsBeforeTheCutThenSaysSo) {
    const QString head = QString::fromStdString(ScanLogText::header());
    const QString five = QString::fromStdString(ScanLogText::body(scans(5)));
    // The sixth record as its last: [timestamp], [logtime], [scan], [areaNumber], [layer], [detection],
    // [auxiliary].
    const QString last = QString::fromStdString(ScanLogText::body(scans(6))).mid(five.size());
    const auto upTo = [&](const QString& text, const QString& cut) {
        const qsizetype at = last.indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        return head + five + last.left(at + text.size() - cut.size());
    };
    QString invalidLine = head + five + last;
    invalidLine.replace(invalidLine.lastIndexOf(QStringLiteral("2024-03-07")), 10, QStringLiteral("not a date"));
    invalidLine += QString::fromStdString(ScanLogText::body({{.timestamp = 9000}}));
    const QString whole = head + five + last;
    const QString only = QString::fromStdString(ScanLogText::body(scans(1)));
    struct Case {
        const char* name;
        QString text;
        int records;  // loaded and playing; 0: refused
        bool told;
    };
    const std::vector<Case> cases{
        {"whole", whole, 6, false},
        {"cut at the record boundary", head + five, 5, false},
        {"inside a distance", upTo(QStringLiteral("[scan]\r\n100"), QString()), 5, true},
        {"inside an intensity", upTo(QStringLiteral("1000|1"), QString()), 5, true},
        {"after a whole item", upTo(QStringLiteral("1000|10"), QString()), 5, true},
        {"after a whole item and its separator", upTo(QStringLiteral("1000|10;"), QString()), 5, true},
        {"inside the log time", upTo(QStringLiteral("2024-03-07 09:0"), QString()), 5, true},
        {"inside a tag", upTo(QStringLiteral("[detec"), QString()), 5, true},
        {"inside the first tag", upTo(QStringLiteral("[times"), QString()), 5, true},
        {"after a tag line", upTo(QStringLiteral("[layer]\r\n"), QString()), 5, true},
        {"at a line end inside the record", upTo(QStringLiteral("[areaNumber]\r\n1\r\n"), QString()), 5, true},
        {"inside the last line end", whole.chopped(1), 5, true},
        {"inside the first record", head + QString::fromStdString(ScanLogText::body(scans(1))).chopped(9), 0, true},
        {"the only record, before its auxiliary outputs", head + only.left(only.indexOf(QStringLiteral("[auxiliary]"))), 0,
         true},
        {"a line that is not valid", invalidLine, 5, true},
    };
    const Translations& t = LocaleSettings::instance().currentTranslations();
    qor::SensorInformationNotifier information;
    LogPlayerWidget panel(player, extractor, information, &screen);
    panel.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerer.alerts.clear();
        player.initialize();
        std::vector<std::pair<LogPlayerState, int>> atAlert;
        answerer.chooseButton = [&](const test::DialogAnswerer::Alert&) {
            atAlert.emplace_back(player.state(), player.data().length());
            return 0;
        };
        file(QString::fromLatin1(c.name).replace(' ', '_') + QStringLiteral(".qlx"), c.text);
        auto* browse = panel.findChild<inputs::CustomIconButton*>(LogPlayerKey::browse());
        ASSERT_TRUE(browse && browse->options().onPressed);
        browse->options().onPressed();
        ASSERT_FALSE(player.canSelectFile());
        ASSERT_TRUE(spinUntil([&] { return player.canSelectFile(); }));
        EXPECT_EQ(extractor.endDamaged(), c.told);
        if (c.records > 0) {
            EXPECT_EQ(player.state(), LogPlayerState::ready);
            ASSERT_EQ(player.data().length(), c.records);
            EXPECT_EQ(player.data()[c.records - 1].measurementData.timestamp, 1000 + 25 * (c.records - 1));
            EXPECT_EQ(player.data()[c.records - 1].measurementData.detection, (c.records - 1) % 3);
        } else {
            EXPECT_NE(player.state(), LogPlayerState::ready);
        }
        if (!c.told) {
            EXPECT_TRUE(answerer.alerts.empty());
            continue;
        }
        EXPECT_EQ(alertLines(), QStringList{t.message().logPlay().readFailed()});
        EXPECT_EQ(alertKeys(), QStringList{QStringLiteral("LogExtractorInvalidContent")});
        // Told once the records are there, not instead of them.
        ASSERT_EQ(atAlert.size(), 1u);
        if (c.records > 0) {
            EXPECT_EQ(atAlert[0], std::make_pair(LogPlayerState::ready, c.records));
        }
    }
}
