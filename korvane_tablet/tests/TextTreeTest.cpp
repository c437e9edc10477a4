/*
 * Checks the program's texts in English and Japanese, and the choice of language that decides
 * which of them is current. The locale tests switch the process-wide LocaleSettings and look at
 * what follows it: the current tree, the texts of the inputs and canvas libraries, and Qt's own
 * menus. The TextTree tests take both trees directly through en() and ja(), so they do not depend
 * on the current language. They either compare texts literally or walk keyPaths() and look each
 * path up. A test that switches the language has to put it back, since the tests after it in the
 * same process share it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "app/Translations.h"
#include "canvas/Translations.h"
#include "inputs/Translations.h"
#include "i18n/AppLocaleUtils.h"
#include "i18n/LocaleSettings.h"
#include "i18n/QtTextsTranslation.h"
#include "i18n/TranslationProvider.h"

using namespace app;

namespace {

// Gives the English tree whatever language is current. Tests compare its address as well as its
// texts, so forLocale() must return the same object each time.
const Translations& en() {
    return Translations::forLocale(AppLocale::en);
}
const Translations& ja() {
    return Translations::forLocale(AppLocale::ja);
}

// Looks a path up in one tree. A path without a text gives the single line "<missing>", so a
// mistyped path shows up as a readable mismatch instead of dereferencing an empty result.
QStringList lines(const Translations& tree, const char* path) {
    const auto found = tree.lookup(QString::fromUtf8(path));
    return found ? *found : QStringList{QStringLiteral("<missing>")};
}

// Restores the process-wide language after a test that forces one.
class TextTreeForcedLocale {
public:
    // The initializer list runs before the body, so _previous holds the language from before the
    // switch. Swapping the two would make the destructor restore the forced language.
    explicit TextTreeForcedLocale(AppLocale locale) : _previous(LocaleSettings::instance().currentLocale()) {
        LocaleSettings::instance().useLocale(locale);
    }
    ~TextTreeForcedLocale() { LocaleSettings::instance().useLocale(_previous); }

private:
    AppLocale _previous;
};

// The texts of Qt's own context menu of an edit field, without their shortcuts.
QStringList qtMenuTexts() {
    // A new field and a new menu are made on each call, so the texts come from the translation
    // installed at that moment and not from an earlier one.
    QLineEdit field(QStringLiteral("x"));
    field.selectAll();
    // createStandardContextMenu() passes ownership to the caller, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        // Qt puts the shortcut after a tab in the action's text, so an entry such as "&Copy", a
        // tab and "Ctrl+C" is cut to "&Copy". Separators carry no text to compare.
        if (!action->isSeparator()) texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

}  // namespace

TEST(TextTreeLocale, JapaneseForAnyJapaneseLocaleEnglishOtherwise) {
    // The language decides, not the territory: "ja_US" gives Japanese, while "zh_CN" and the
    // neutral "C" fall back to English. Each QLocale is built from its name, so the result does
    // not depend on the machine's own settings.
    const struct {
        const char* systemLocale;
        AppLocale expected;
    } cases[] = {
        {"ja_JP", AppLocale::ja}, {"ja_US", AppLocale::ja}, {"ja", AppLocale::ja},   {"en_US", AppLocale::en},
        {"en_GB", AppLocale::en}, {"de_DE", AppLocale::en}, {"zh_CN", AppLocale::en}, {"C", AppLocale::en},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocaleSettings::localeFor(QLocale(QString::fromLatin1(c.systemLocale))), c.expected)
            << c.systemLocale;
    }
}

TEST(TextTreeLocale, ForcedLocaleIsTheCurrentTreeForScreensAndCode) {
    {
        // The inner block ends this guard's life, so the earlier language is back before the
        // second guard forces English.
        TextTreeForcedLocale forced(AppLocale::ja);
        // Addresses are compared: the current tree must be the very object that forLocale() gives,
        // not an equal copy.
        EXPECT_EQ(&LocaleSettings::instance().currentTranslations(), &ja());
        EXPECT_EQ(TranslationProvider::of(nullptr).locale(), AppLocale::ja);
        EXPECT_EQ(TranslationProvider::of(nullptr).translations().common().sideMenu().mode(), QStringLiteral("モード"));
        // The libraries' texts follow the same language.
        EXPECT_EQ(inputs::Translations::current().locale(), inputs::AppLocale::ja);
        EXPECT_EQ(canvas::Translations::current().layer(), QStringLiteral("レイヤ"));
        EXPECT_EQ(canvas::Translations::current().areaPreview().laserOff(), QStringLiteral("発光停止"));
    }
    TextTreeForcedLocale forced(AppLocale::en);
    EXPECT_EQ(&Translations::current(), &en());
    // The leading space belongs to the English text; the Japanese one above has none.
    EXPECT_EQ(Translations::current().common().sideMenu().mode(), QStringLiteral(" Mode"));
    EXPECT_EQ(canvas::Translations::current().layer(), QStringLiteral("Layer"));
    EXPECT_EQ(canvas::Translations::current().areaPreview().laserOff(), QStringLiteral("Laser OFF"));
    EXPECT_EQ(inputs::Translations::current().locale(), inputs::AppLocale::en);
}

// Qt's own texts (its dialogs' buttons, the edit fields' context menus) take the program's
// language, back and forth; a translation that cannot be loaded leaves them English.
TEST(TextTreeLocale, QtsOwnTextsFollowTheLanguage) {
    // The rows are steps of one sequence, each starting from the language the row before it left.
    // The third repeats the first to show that Japanese can be installed again after English has
    // removed it. English needs no translation file, so its installed name is empty.
    const struct {
        AppLocale locale;
        const char* installed;
        const char* copy;
    } cases[] = {
        {AppLocale::ja, "qtbase_ja.qm", "コピー(&C)"},
        {AppLocale::en, "", "&Copy"},
        {AppLocale::ja, "qtbase_ja.qm", "コピー(&C)"},
    };
    for (const auto& c : cases) {
        LocaleSettings::instance().useLocale(c.locale);
        EXPECT_EQ(QtTextsTranslation::installed(), QString::fromUtf8(c.installed));
        const QStringList texts = qtMenuTexts();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.copy))) << texts.join(QLatin1Char('|')).toStdString();
    }

    // Japanese in effect, then a folder without the translation: nothing stays installed.
    const QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // Called directly with the empty folder, while Japanese is still installed from the last row.
    // It has to report false and also take the earlier translation out, so the menu reads "&Copy"
    // again.
    EXPECT_FALSE(QtTextsTranslation::use(AppLocale::ja, empty.path()));
    EXPECT_TRUE(QtTextsTranslation::installed().isEmpty());
    EXPECT_TRUE(qtMenuTexts().contains(QStringLiteral("&Copy")));
    // This test uses no guard, so it sets the language back to English itself.
    LocaleSettings::instance().useLocale(AppLocale::en);
}

TEST(TextTreeLocale, LocaleNamesAndSupportedLocales) {
    const auto& utils = AppLocaleUtils::instance();
    EXPECT_EQ(utils.baseLocale(), AppLocale::en);
    EXPECT_EQ(utils.locales(), (QList<AppLocale>{AppLocale::en, AppLocale::ja}));
    // Asserted, not just expected, because the next lines index the list. The order matters too:
    // English first, then Japanese.
    ASSERT_EQ(utils.supportedLocales().size(), 2);
    EXPECT_EQ(utils.supportedLocales()[0].language(), QLocale::English);
    EXPECT_EQ(utils.supportedLocales()[1].language(), QLocale::Japanese);
    EXPECT_EQ(AppLocaleUtils::name(AppLocale::en), QStringLiteral("AppLocale.en"));
    EXPECT_EQ(AppLocaleUtils::name(AppLocale::ja), QStringLiteral("AppLocale.ja"));
}

TEST(TextTree, EveryKeyPathHasATextInBothLanguages) {
    const QStringList paths = Translations::keyPaths();
    // The exact count makes an added or removed key show up here; it has to be changed together
    // with the tree.
    EXPECT_EQ(paths.size(), 393);
    // A set drops duplicates, so equal sizes mean that no path is listed twice.
    EXPECT_EQ(paths.size(), QSet<QString>(paths.begin(), paths.end()).size());
    for (const QString& path : paths) {
        for (const Translations* tree : {&en(), &ja()}) {
            const auto found = tree->lookup(path);
            // Both checks on found stop the test, since the loop below dereferences it and an
            // empty list would pass that loop unnoticed.
            ASSERT_TRUE(found) << path.toStdString();
            ASSERT_FALSE(found->isEmpty()) << path.toStdString();
            // Spaces at the ends of a text are allowed, but a line made of nothing else is not.
            for (const QString& line : *found) EXPECT_FALSE(line.trimmed().isEmpty()) << path.toStdString();
        }
    }
    // A path that stops at an inner node has no text of its own: "common.sideMenu" finds nothing,
    // while "common.sideMenu.mode" does.
    EXPECT_FALSE(en().lookup(u"common.sideMenu"));
    EXPECT_FALSE(en().lookup(u"no.such.path"));
}

TEST(TextTree, TheRootGroupsAreInOrder) {
    QStringList groups;
    for (const QString& path : Translations::keyPaths()) {
        const QString group = path.section(QLatin1Char('.'), 0, 0);
        // Only neighbouring repeats are merged. If the paths of one group were split by another,
        // as in area, common, area, the group would be listed twice and the comparison would fail.
        if (groups.isEmpty() || groups.last() != group) groups.append(group);
    }
    EXPECT_EQ(groups, (QStringList{"area", "common", "dialog", "message", "monitor", "option", "parameter",
                                   "simulation", "vnt"}));
}

// Derives the nodes from the key paths instead of asking the tree. The set starts with the empty
// string for the root, and every proper prefix of a path adds a node: "common.sideMenu.mode" adds
// "common" and "common.sideMenu". The last segment is a text, not a node, so the loop stops before
// the full path.
TEST(TextTree, TheTreeHas161NodesRootIncluded) {
    QSet<QString> nodes{QString()};
    for (const QString& path : Translations::keyPaths()) {
        const QStringList segments = path.split(QLatin1Char('.'));
        for (qsizetype n = 1; n < segments.size(); ++n) nodes.insert(segments.mid(0, n).join(QLatin1Char('.')));
    }
    EXPECT_EQ(nodes.size(), 161);
}

// Collects texts whose form is easy to "correct" by mistake: full-width brackets in English
// against plain ones with a trailing space in Japanese, two different degree characters, leading
// spaces, and lists of unequal length. The comparison is exact, so each space and bracket counts.
// In the table, neighbouring literals without a comma join into one entry, so the scanSkipCount
// lists have two entries each, with the line breaks inside them.
TEST(TextTree, TellingRowsDifferInFormBetweenLanguages) {
    const struct {
        const char* path;
        QStringList english;
        QStringList japanese;
    } cases[] = {
        {"message.readFromSensor.error",
         {"Due to losing the connection, failed to read settings."},
         {"通信異常のため、設定の読み込みに失敗しました。", "通信を切断します。"}},
        {"message.writeToSensor.error",
         {"Due to losing the connection, failed to write settings."},
         {"通信異常のため、設定の書き込みに失敗しました。", "通信を切断します。"}},
        {"common.toolBar.edit.copy", {"Copy (Ctrl+C)"}, {"コピー (Ctrl+C) "}},
        {"common.toolBar.sensor.disconnect", {"Disconnect（Ctrl+Shift+D）"}, {"切断 (Ctrl+Shift+D) "}},
        {"common.toolBar.measure.table", {"Data Table（Ctrl+T）"}, {"データテーブル (Ctrl+T) "}},
        {"common.sideMenu.mode", {" Mode"}, {"モード"}},
        {"dialog.plotRotation.contents.angle.unit", {"˚"}, {"°"}},
        {"dialog.areaRotation.contents.angle.unit", {"˚"}, {"°"}},
        {"common.statusLbl.recording", {"REC"}, {"REC"}},
        {"common.operationSelector.ok", {"OK"}, {"OK"}},
        {"dialog.response.ok", {"OK"}, {"OK"}},
        {"monitor.logPlayer.selector.label", {"Log File: "}, {"ログファイル: "}},
        {"message.loadInfo.failed", {"Failed to read the sensor information. "}, {"センサ情報の読み込みに失敗しました。"}},
        {"option.about.items.licenses.bluetoothLicense.title", {"About Bluetooth® License"}, {" Bluetooth®商標について"}},
        {"message.logPlay.notQlx", {"Please choose a file with “qlx” extension."}, {"拡張子がqlxのファイルを選択してください。"}},
        {"area.regionSetting.regions.parameter.hysteresis.items",
         {"None ― 0%", "Low ― 3.125%", "High ― 6.25%"},
         {"無し ― 0%", "小 ― 3.125%", "大 ― 6.25%"}},
        {"vnt.option.scanSkipCount.messages",
         {"The Scan skipping function is activated.\nThis function dis-activates On/Off delay function.",
          "The Scan skipping function is activated.\nThis function dis-activates On/Off delay and Interference "
          "Reduction Filter."},
         {"スキャン間引き機能が有効になりました。\nこの機能により、オン/オフディレイは使用できません。",
          "スキャン間引き機能が有効になりました。\nこの機能により、オン/オフディレイ及び干渉軽減フィルタは無効化されます。"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines(en(), c.path), c.english) << c.path;
        EXPECT_EQ(lines(ja(), c.path), c.japanese) << c.path;
    }
}

// Texts whose wording the screens and messages rely on, in both languages.
TEST(TextTree, MessagesAndToolTipsReadAsWritten) {
    // A single text is written as a list of one, because lines() returns a list for every path.
    // The createNew.confirm entry has two lines in both languages.
    const struct {
        const char* path;
        QStringList english;
        QStringList japanese;
    } cases[] = {
        {"message.project.save.success", {"Project is saved successfully."}, {"プロジェクトの保存に成功しました。"}},
        {"monitor.logPlayer.jumper.title", {"Go to the specified timestamp"}, {"指定したタイムスタンプに移動"}},
        {"message.project.createNew.confirm",
         {"Following settings are changed.", "Do you want to discard the edit?"},
         {"以下の設定が変更されています。", "編集を破棄しますか？"}},
        {"common.toolBar.edit.selectAll", {"Select All"}, {"全選択"}},
        {"common.actionBar.cancelSelectAll", {"Cancel Select"}, {"全選択解除"}},
        {"common.toolBar.measure.pause", {"Pause"}, {"計測一時停止"}},
        {"monitor.logPlayer.controller.toLast", {"Skip to last"}, {"最後へ移動"}},
        {"message.fileError.fileNotExists", {"The file does not exist."}, {"ファイルが見つかりません。"}},
        {"common.toolBar.sensor.readAll", {"Read from sensor（Ctrl+Shift+R）"}, {"センサから設定を読み込む (Ctrl+Shift+R) "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lines(en(), c.path), c.english) << c.path;
        EXPECT_EQ(lines(ja(), c.path), c.japanese) << c.path;
    }
}

// The Japanese versions of these messages have a second line that the English ones lack, so code
// that shows them must go by the list's own size and not by a fixed index.
TEST(TextTree, ListsWhoseLineCountsDifferBetweenLanguages) {
    for (const char* path : {"message.readFromSensor.error", "message.writeToSensor.error",
                             "message.referenceAreaEdit.generate.error", "message.logPlay.invalidSize"}) {
        EXPECT_EQ(lines(en(), path).size(), 1) << path;
        EXPECT_EQ(lines(ja(), path).size(), 2) << path;
    }
    EXPECT_EQ(ja().message().referenceAreaEdit().generate().error().last(), QStringLiteral("通信を切断します。"));
}

// Whole lists are compared, so a changed order fails as well as a changed word. The order is not
// uniform: bluetoothSignalMode begins with "ON", invertOutputs with "OFF".
TEST(TextTree, DropdownChoicesKeepTheOrderOfTheSettingValues) {
    EXPECT_EQ(en().vnt().system().bluetoothSignalMode().items(), (QStringList{"ON", "OFF after 30 min", "OFF"}));
    EXPECT_EQ(en().vnt().system().invertOutputs().items(), (QStringList{"OFF", "ON"}));
    EXPECT_EQ(en().vnt().system().referenceInput().items(), (QStringList{"Enable", "Disable"}));
    EXPECT_EQ(en().vnt().layer().layerMode().items(), (QStringList{"All Layers", "Layer 1", "Layer 2", "Layer 3"}));
    // For both trees only the number of choices is checked here, since the words differ.
    for (const Translations* tree : {&en(), &ja()}) {
        EXPECT_EQ(tree->vnt().system().bluetoothSignalMode().items().size(), 3);
        EXPECT_EQ(tree->vnt().layer().layerMode().items().size(), 4);
        EXPECT_EQ(tree->vnt().option().scanMedianFilterValue().items().size(), 3);
        EXPECT_EQ(tree->area().regionSetting().regions().parameter().hysteresis().items().size(), 3);
    }
}

TEST(TextTree, EveryDropdownOffersTheSameNumberOfChoicesInBothLanguages) {
    int dropdowns = 0;
    for (const QString& path : Translations::keyPaths()) {
        if (!path.endsWith(QLatin1String(".items"))) continue;
        ++dropdowns;
        // Dereferencing without a check relies on each key path having a text in both languages,
        // which EveryKeyPathHasATextInBothLanguages covers.
        EXPECT_EQ(en().lookup(path)->size(), ja().lookup(path)->size()) << path.toStdString();
    }
    // Guards against a loop that matches nothing: with no path ending in ".items" the comparisons
    // above would all be skipped and the test would pass.
    EXPECT_GE(dropdowns, 9);
}

TEST(TextTree, ParameterisedTextsKeepEachLanguagesArgumentOrder) {
    // The first argument is the connected sensor and the second the file's, in both languages.
    // English names them in that order, while the Japanese sentence starts with the file's, so
    // QX-2 comes before QX-1 there.
    const auto& enRead = en().message().project().read();
    const auto& jaRead = ja().message().project().read();
    EXPECT_EQ(enRead.notMatchToConnectingSensor("QX-1", "QX-2"),
              QStringLiteral("The opened project is for a different sensor.\nThe connected sensor: QX-1\n"
                             "The file sensor: QX-2"));
    EXPECT_EQ(jaRead.notMatchToConnectingSensor("QX-1", "QX-2"),
              QStringLiteral("このプロジェクトファイルは QX-2 で作成されています。\n接続中のセンサ QX-1 "
                             "と異なるため、開けませんでした。"));
    // An empty value still yields every fixed piece in full.
    EXPECT_EQ(enRead.notMatchToConnectingSensor("", "F"),
              QStringLiteral("The opened project is for a different sensor.\nThe connected sensor: \nThe file sensor: F"));
    // With the connected sensor left empty, the spaces on both sides of its place remain, which
    // gives two in a row.
    EXPECT_EQ(jaRead.notMatchToConnectingSensor("", "F"),
              QStringLiteral("このプロジェクトファイルは F で作成されています。\n接続中のセンサ  と異なるため、開けませんでした。"));
    EXPECT_EQ(enRead.notSupportedModel("QX-9"),
              QStringLiteral("The project file is not supported in this app.\nThe project file is for QX-9."));
    // Values are inserted unchanged, even when they look like placeholders.
    EXPECT_EQ(en().dialog().areaRotation().contents().messages().confirm("{angle} 12.5"),
              QStringLiteral("Rotate the area by {angle} 12.5 °. Check all areas."));
}

TEST(TextTree, NodesAreKeptAndListsAreFreshCopies) {
    const auto& tree = en();
    // Repeated calls must give the same node object, so a reference to one stays usable; root()
    // leads back to the tree it belongs to.
    EXPECT_EQ(&tree.message().tryClose().editing(), &tree.message().tryClose().editing());
    EXPECT_EQ(&tree.message().root(), &tree);
    EXPECT_EQ(tree.area().regionSetting().locale(), AppLocale::en);

    // Extends the returned list as code that builds a message would. The tree must still give its
    // two original lines afterwards, or each message built would lengthen the next one.
    QStringList firstPart = tree.message().tryClose().editing().firstPart();
    firstPart.append(QStringLiteral("- Area Settings"));
    firstPart.append(QStringLiteral("\n") + tree.message().tryClose().editing().secondPart());
    EXPECT_EQ(tree.message().tryClose().editing().firstPart(),
              (QStringList{"The application is quitting.", "The following sections are changed."}));
}

TEST(TextTree, KeywordSegmentsAreReachable) {
    // The accessor ends in an underscore because delete is a reserved word in C++; import can be
    // used as it is.
    EXPECT_EQ(en().area().regionSetting().operation().delete_(), QStringLiteral("Delete"));
    EXPECT_EQ(ja().common().menuBar().edit().delete_(), QStringLiteral("削除"));
    EXPECT_EQ(en().common().menuBar().file().import().title(), QStringLiteral("Import"));
}
