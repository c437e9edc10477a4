/*
 * Builds one recording text per kind of damage and plays each through the log player panel,
 * comparing what was loaded and what the user was told with the expectation in a table. Texts are
 * cut out of generated logs, so each cut is located by its content and not by a fixed offset. For
 * each case the player is reset, the file offered, the Browse handler run and the event loop spun
 * until the player accepts a file again. The answerer supplies the alerts, and its button callback
 * also samples the player at the moment an alert appears.
 */
#include "support/CutScanLogs.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Button/CustomIconButton.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogExtractor.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerWidget.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"
#include "i18n/LocaleSettings.h"
#include "support/DialogAnswerer.h"
#include "support/DialogAnswers.h"
#include "support/ScanLogText.h"

namespace app::test {

namespace {

// Makes each record recognisable by its position: record i has timestamp 1000 + 25 * i and
// detection i % 3. Six records run from 1000 to 1125 with detections 0, 1, 2, 0, 1, 2.
std::vector<ScanLogScan> cutLogScans(int count) {
    std::vector<ScanLogScan> out;
    for (int i = 0; i < count; ++i) out.push_back({.timestamp = 1000 + 25 * i, .detection = i % 3});
    return out;
}

}  // namespace

void checkCutScanLogsThroughBrowse(LogPlayerNotifier& player, LogExtractor& extractor, DialogAnswerer& answerer,
                                   QWidget* screen, const std::function<void(const QString&, const QString&)>& offer) {
    const QString head = QString::fromStdString(ScanLogText::header());
    const QString five = QString::fromStdString(ScanLogText::body(cutLogScans(5)));
    // The sixth record as its last: [timestamp], [logtime], [scan], [areaNumber], [layer], [detection],
    // [auxiliary].
    const QString last = QString::fromStdString(ScanLogText::body(cutLogScans(6))).mid(five.size());
    // Keeps five whole records plus the sixth up to and including the first match of the text. For
    // "[scan]\r\n100" found at offset n, n + 11 characters of the sixth record remain, ending in
    // the middle of a distance.
    const auto upTo = [&](const QString& text) {
        const qsizetype at = last.indexOf(text);
        EXPECT_GE(at, 0) << text.toStdString();
        return head + five + last.left(at + text.size());
    };
    QString invalidLine = head + five + last;
    // The last date belongs to the sixth record only because the extra record is appended
    // afterwards; the order of these two steps matters. A valid record then follows the damage,
    // and the expected count of 5 shows that loading stops there and does not resume behind it.
    invalidLine.replace(invalidLine.lastIndexOf(QStringLiteral("2024-03-07")), 10, QStringLiteral("not a date"));
    invalidLine += QString::fromStdString(ScanLogText::body({{.timestamp = 9000}}));
    const QString whole = head + five + last;
    const QString only = QString::fromStdString(ScanLogText::body(cutLogScans(1)));
    struct Case {
        const char* name;
        QString text;
        int records;  // loaded and playing; 0: refused
        // True when the invalid content message is expected and the extractor must report a
        // damaged end.
        bool told;
    };
    const std::vector<Case> cases{
        {"whole", whole, 6, false},
        {"cut at the record boundary", head + five, 5, false},
        {"inside a distance", upTo(QStringLiteral("[scan]\r\n100")), 5, true},
        {"inside an intensity", upTo(QStringLiteral("1000|1")), 5, true},
        {"after a whole item", upTo(QStringLiteral("1000|10")), 5, true},
        {"after a whole item and its separator", upTo(QStringLiteral("1000|10;")), 5, true},
        {"inside the log time", upTo(QStringLiteral("2024-03-07 09:0")), 5, true},
        {"inside a tag", upTo(QStringLiteral("[detec")), 5, true},
        {"inside the first tag", upTo(QStringLiteral("[times")), 5, true},
        {"after a tag line", upTo(QStringLiteral("[layer]\r\n")), 5, true},
        {"at a line end inside the record", upTo(QStringLiteral("[areaNumber]\r\n1\r\n")), 5, true},
        {"inside the last line end", whole.chopped(1), 5, true},
        {"inside the first record", head + QString::fromStdString(ScanLogText::body(cutLogScans(1))).chopped(9), 0,
         true},
        {"the only record, before its auxiliary outputs", head + only.left(only.indexOf(QStringLiteral("[auxiliary]"))), 0,
         true},
        {"a line that is not valid", invalidLine, 5, true},
    };
    const Translations& t = LocaleSettings::instance().currentTranslations();
    qor::SensorInformationNotifier information;
    LogPlayerWidget panel(player, extractor, information, screen);
    panel.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts pile up in the answerer across cases, so they are dropped here to compare only
        // this case's messages.
        answerer.alerts.clear();
        player.initialize();
        std::vector<std::pair<LogPlayerState, int>> atAlert;
        // The answerer calls this while the alert is being shown, before any button is clicked, so
        // the pair captures what the player already held at that time. Returning 0 picks the first
        // button.
        answerer.chooseButton = [&](const DialogAnswerer::Alert&) {
            atAlert.emplace_back(player.state(), player.data().length());
            return 0;
        };
        offer(QString::fromLatin1(c.name).replace(' ', '_') + QStringLiteral(".qlx"), c.text);
        auto* browse = panel.findChild<inputs::CustomIconButton*>(LogPlayerKey::browse());
        ASSERT_TRUE(browse && browse->options().onPressed);
        browse->options().onPressed();
        // Loading must already have begun when the handler returns; otherwise the wait below would
        // succeed at once and the checks would read a player that had not loaded anything.
        ASSERT_FALSE(player.canSelectFile());
        ASSERT_TRUE(spinUntil([&] { return player.canSelectFile(); }, 60000));
        EXPECT_EQ(extractor.endDamaged(), c.told);
        if (c.records > 0) {
            EXPECT_EQ(player.state(), LogPlayerState::ready);
            ASSERT_EQ(player.data().length(), c.records);
            // The last record is checked by value as well as by count. With 5 records it must
            // carry timestamp 1100 and detection 1, so a damaged sixth record cannot pass for the
            // fifth.
            EXPECT_EQ(player.data()[c.records - 1].measurementData.timestamp, 1000 + 25 * (c.records - 1));
            EXPECT_EQ(player.data()[c.records - 1].measurementData.detection, (c.records - 1) % 3);
        } else {
            EXPECT_NE(player.state(), LogPlayerState::ready);
        }
        if (!c.told) {
            EXPECT_TRUE(answerer.alerts.empty());
            continue;
        }
        QStringList lines;
        QStringList keys;
        for (const auto& alert : answerer.alerts) {
            lines += alert.lines;
            keys += alert.key;
        }
        // Comparing whole lists also fails on a second alert, not only on a wrong text.
        EXPECT_EQ(lines, QStringList{t.message().logPlay().readFailed()});
        EXPECT_EQ(keys, QStringList{QStringLiteral("LogExtractorInvalidContent")});
        // Told once the records are there, not instead of them.
        ASSERT_EQ(atAlert.size(), 1u);
        if (c.records > 0) {
            EXPECT_EQ(atAlert[0], std::make_pair(LogPlayerState::ready, c.records));
        }
    }
    // The callback refers to local variables by reference, so the answerer, which outlives this
    // call, must let go of it.
    answerer.chooseButton = {};
}

}  // namespace app::test
