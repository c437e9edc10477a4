/*
 * Tests the licence list and the user's manual of the about section, partly against the built
 * program and its assets and partly against small made-up inputs. The licence tests compare the
 * registry with the libraries the built binaries load, check grouping and paragraph parsing, and
 * click through the pages. The manual tests pass their own opener to showUsersManual, so URLs are
 * recorded or refused and no viewer starts. The chosen language is shared by the whole process, so
 * it matters which language a test leaves behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/AppInformationWidget.h"
#include "Page/Main/ContentView/OptionMode/CustomLicensePage.h"
#include "Page/Main/ContentView/OptionMode/LicenseDetailPage.h"
#include "Page/Main/ContentView/OptionMode/LicenseRegistry.h"
#include "Page/Main/ContentView/OptionMode/OptionPage.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "app/Translations.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;

namespace {

// The shared libraries a binary loads, by file name, as the dynamic loader resolves them.
QStringList loadedLibraries(const QString& binary) {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {binary});
    // Waiting for the end first lets the single read below get the whole output.
    ldd.waitForFinished();
    QStringList names;
    // ldd prints "libz.so.1 => /lib/libz.so.1 (0x...)" for a library, which fills group 1, and
    // "/lib64/ld-linux-x86-64.so.2 (0x...)" for the loader, which fills group 2. Lines without a
    // path, such as the one for linux-vdso or a "not found", match neither form and are skipped.
    static const QRegularExpression resolved(QStringLiteral("=> (/\\S+)|^\\s*(/\\S+) \\("));
    for (const QString& line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const auto match = resolved.match(line);
        if (!match.hasMatch()) continue;
        const QString path = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        names << QFileInfo(path).fileName();
    }
    return names;
}

// Creates the folders named in `name` before writing, so "docs/a.pdf" works in an empty `dir`. The
// file is closed when `file` goes out of scope, so its bytes are on disk for the caller.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& text) {
    dir.mkpath(QFileInfo(dir.filePath(name)).path());
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(text);
    return file.fileName();
}

}  // namespace

// The libraries named by all entries together must cover each one that ldd resolves for the two
// binaries, indirect dependencies included. A new dependency without a licence entry fails here
// with its file name and the binary that loads it.
TEST(Licenses, TheListNamesEveryLibraryTheProgramLinks) {
    const auto entries = LicenseRegistry::entries(QStringLiteral(KO_ASSET_DIR));
    ASSERT_FALSE(entries.empty());
    QStringList covered;
    for (const auto& entry : entries) {
        covered << entry.libraries;
        EXPECT_FALSE(entry.paragraphs.isEmpty()) << entry.packages.join(',').toStdString();
    }
    for (const QString& binary : {QStringLiteral(KO_APP_LIBRARY), QStringLiteral(KO_PROGRAM)}) {
        const QStringList linked = loadedLibraries(binary);
        // An empty list would let the loop below pass without checking a library, for instance
        // when ldd could not be run.
        ASSERT_FALSE(linked.isEmpty()) << binary.toStdString();
        for (const QString& library : linked) {
            EXPECT_TRUE(covered.contains(library)) << library.toStdString() << " of " << binary.toStdString();
        }
    }
    // The libraries a user looks for come under their own names, with their real texts.
    const auto map = LicenseRegistry::group(entries);
    for (const char* name : {"Qt", "Qt Bluetooth", "QCoro", "OpenSSL", "GCC runtime libraries", "GNU C Library"}) {
        const auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == name; });
        // Stops the test before the end iterator is dereferenced below.
        ASSERT_NE(it, map.end()) << name;
        QString text;
        // Only the first licence text of each name is searched.
        for (const auto& paragraph : it->second.front()) text += paragraph.text;
        EXPECT_TRUE(text.contains(QStringLiteral("Copyright"), Qt::CaseInsensitive)) << name;
    }
}

// Ignoring case puts "alpha" before "Beta", where a plain comparison would put the capital first.
// The entry with two packages yields a heading for each of them, while the two "zlib" entries
// become one heading that keeps their texts in the order given, z1 and then z2.
TEST(Licenses, PackagesAreGroupedInDeliveryOrderAndSortedByLowerCaseName) {
    const auto text = [](const char* t) { return QList<LicenseParagraph>{{QString::fromUtf8(t), 0}}; };
    const std::vector<LicenseEntry> entries = {
        {{"zlib"}, text("z1"), {}},
        {{"Beta", "alpha"}, text("shared"), {}},
        {{"beta2"}, text("b2"), {}},
        {{"zlib"}, text("z2"), {}},
    };
    const auto map = LicenseRegistry::group(entries);
    QStringList names;
    for (const auto& [name, texts] : map) names << name;
    EXPECT_EQ(names, (QStringList{"alpha", "Beta", "beta2", "zlib"}));
    EXPECT_EQ(map.back().second, (QList<QList<LicenseParagraph>>{text("z1"), text("z2")}));
    // The count and the word are joined without a blank, and only the word changes between one and
    // two.
    EXPECT_EQ(LicenseDetailPage::countText(1), QStringLiteral("1license"));
    EXPECT_EQ(LicenseDetailPage::countText(2), QStringLiteral("2licenses"));
}

// A truly empty line ends a paragraph, while a line with a blank and a single dot is Debian's mark
// for an empty line inside one. So the first input gives two paragraphs, split before "License:
// MIT".
TEST(Licenses, DebianParagraphsKeepTheirIndentAndBlankMarkers) {
    const auto paragraphs = LicenseRegistry::paragraphs(
        QStringLiteral("Files: *\nCopyright: 2020 A\n\nLicense: MIT\n Permission is granted.\n .\n No warranty.\n"));
    ASSERT_EQ(paragraphs.size(), 2);
    EXPECT_EQ(paragraphs[0].text, QStringLiteral("Files: *\nCopyright: 2020 A"));
    // The paragraph starts at the margin, so its indent is 0 although its later lines are
    // indented.
    EXPECT_EQ(paragraphs[1].indent, 0);
    // Here the first line is indented by one blank: the blank leaves the text and becomes indent
    // 1, and the dot line turns into an empty line within the same paragraph.
    const auto continued = LicenseRegistry::paragraphs(QStringLiteral(" Permission.\n .\n More."));
    ASSERT_EQ(continued.size(), 1);
    EXPECT_EQ(continued[0].indent, 1);
    EXPECT_EQ(continued[0].text, QStringLiteral("Permission.\n\nMore."));
}

TEST(Licenses, TheAboutSectionOpensTheListWithTheTrademarkNoticeAndOnePagePerPackage) {
    // The texts compared below are the English ones.
    Translations::setCurrentLocale(AppLocale::en);
    // Declared before the store and the page, so the folder is removed only after both are gone.
    QTemporaryDir dir;
    SharedPreferencesProvider store(dir.filePath(QStringLiteral("p.kop")));
    OptionPageEnvironment environment;
    environment.preferences = &store;
    environment.assetFolder = QStringLiteral(KO_ASSET_DIR);
    environment.version = QStringLiteral("1.0.0");
    OptionPage page(environment);
    page.resize(1280, 720);
    page.show();
    page.findChild<QPushButton*>(OptionPageKey::licenses())->click();
    ASSERT_EQ(page.pageDepth(), 1);
    auto* list = page.findChild<CustomLicensePage*>();
    // The buttons are looked up only once the list reports that it has loaded, since this need not
    // be so right after the click.
    ASSERT_TRUE(runUntil([&] { return list->isLoaded(); }));
    auto* notice = list->findChild<QPushButton*>(QStringLiteral("licensePage.custom.0"));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text(), QStringLiteral("About Bluetooth® License"));
    EXPECT_EQ(list->findChild<QLabel*>(QStringLiteral("licenseVersion"))->text(), QStringLiteral("Version : 1.0.0 "));

    list->findChild<QPushButton*>(QStringLiteral("licensePage.package.Qt"))->click();
    ASSERT_EQ(page.pageDepth(), 2);
    // value(0) gives a null pointer for an empty list, so a missing page is reported by the
    // assertion below.
    auto* detail = page.findChildren<LicenseDetailPage*>().value(0);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("licenseTitle"))->text(), QStringLiteral("Qt"));
    EXPECT_EQ(detail->findChild<QLabel*>(QStringLiteral("licenseCount"))->text(), QStringLiteral(" (1license)"));
    // The first pop leaves the detail page and the second the list, which takes the depth from 2
    // back to 0.
    page.popPage();
    page.popPage();
    EXPECT_EQ(page.pageDepth(), 0);
}

TEST(UsersManual, OpensTheDocumentOfTheLanguageAsAFileUrl) {
    QTemporaryDir dir;
    // This folder does not exist yet; writeFile creates the whole chain.
    const QDir assets(dir.filePath(QStringLiteral("Program Files/Korvane Ostrel/data/assets")));
    writeFile(assets, QStringLiteral("docs/UserManual_en.pdf"), "%PDF-en");
    writeFile(assets, QStringLiteral("docs/UserManual_ja.pdf"), "%PDF-ja");
    const struct {
        AppLocale language;
        const char* document;
    } cases[] = {{AppLocale::en, "docs/UserManual_en.pdf"}, {AppLocale::ja, "docs/UserManual_ja.pdf"}};
    for (const auto& c : cases) {
        Translations::setCurrentLocale(c.language);
        // New for each language, so the size check below counts the URLs of this call alone.
        QList<QUrl> opened;
        const bool handed = AppInformationWidget::showUsersManual(assets.path(), [&](const QUrl& url) {
            opened << url;
            return true;
        });
        EXPECT_TRUE(handed);
        ASSERT_EQ(opened.size(), 1);
        EXPECT_TRUE(opened[0].isLocalFile());
        // Blanks in folder names stay part of the path; nothing is quoted for a shell.
        EXPECT_EQ(opened[0].toLocalFile(), assets.filePath(QString::fromLatin1(c.document)));
    }
    // Puts English back for the tests that follow; the next one writes only the English manual.
    Translations::setCurrentLocale(AppLocale::en);
}

// The first call finds no document and returns before the opener is reached. The second finds the
// file, but the opener refuses it. That makes one opener call and two lines of output.
TEST(UsersManual, AMissingDocumentOrARefusalOnlyWritesADiagnosticLine) {
    QTemporaryDir dir;
    int calls = 0;
    const auto opener = [&](const QUrl&) {
        ++calls;
        return false;
    };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(AppInformationWidget::showUsersManual(dir.path(), opener));
    writeFile(QDir(dir.path()), QStringLiteral("docs/UserManual_en.pdf"), "%PDF");
    EXPECT_FALSE(AppInformationWidget::showUsersManual(dir.path(), opener));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);
    // rfind with position 0 matches only at the very start, so this checks the beginning of the
    // first line and not that of the second.
    EXPECT_EQ(out.rfind("Failed to execute command: ", 0), 0u) << out;
}

// Reads the manuals in the asset folder itself: the first five bytes must be the PDF signature,
// and the size limit catches a file that has the signature but hardly any content.
TEST(UsersManual, TheBuildWritesBothManualsAsPdf) {
    for (const char* name : {"docs/UserManual_en.pdf", "docs/UserManual_ja.pdf"}) {
        QFile file(QDir(QStringLiteral(KO_ASSET_DIR)).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.read(5) == "%PDF-") << name;
        EXPECT_GT(file.size(), 10000) << name;
    }
}
