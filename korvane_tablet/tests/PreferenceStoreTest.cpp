/*
 * Checks that preference items survive on disk with their exact types, and that whatever cannot be
 * used falls back to a default. The fixture gives each test a temporary folder and a store on one
 * file in it; raw helpers reach the same file through QSettings, so tests can plant or inspect
 * values without going through the items. Items are read and written as coroutines, which the
 * tests run to completion with QCoro::waitFor. Later tests cover failed writes and damaged files,
 * often opening a second store on the same path to see what really reached the disk.
 */
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

#include "Page/Preference/SharedPreferencesProvider.h"

using namespace app;

namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    QString path() const { return _dir.filePath(QStringLiteral("preferences.kop")); }
    SharedPreferencesProvider& store() { return *_store; }

    // Puts a value of any type straight into the settings file, as another program might.
    void storeRaw(const QString& key, const QVariant& value) {
        // The store's own file format is used, so the value gets past the parser and only its type
        // or content is out of place.
        QSettings settings(path(), PreferenceFile::format());
        settings.setValue(key, value);
        // QSettings writes lazily; sync() forces the write now, so that status() below reports its
        // outcome.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QVariant readRaw(const QString& key) const {
        QSettings settings(path(), PreferenceFile::format());
        return settings.value(key);
    }

    // Must stay declared before _store, whose initializer calls path() and so needs the folder.
    // Destruction runs the other way round: the store goes first, then the folder.
    QTemporaryDir _dir;
    std::unique_ptr<SharedPreferencesProvider> _store = std::make_unique<SharedPreferencesProvider>(path());
};

// Every item of the store with its key and the value a fresh store reads.
struct ItemCase {
    const char* key;
    // Reads the item and wraps the result in a QVariant, so that items of different value types
    // fit in one list.
    std::function<QVariant(SharedPreferencesProvider&)> read;
    std::function<QString(SharedPreferencesProvider&)> keyOf;
    QVariant expected;
};

// Item is deduced from the accessor's member pointer. Both lambdas keep only that pointer and
// apply it to the store they are given, so one list works with any store. QVariant::fromValue
// keeps the item's own value type, which lets a test compare types as well as values.
template <class Item>
ItemCase itemCase(const char* key, Item& (SharedPreferencesProvider::*member)(), QVariant expected) {
    return {key,
            [member](SharedPreferencesProvider& s) { return QVariant::fromValue(QCoro::waitFor((s.*member)().getValue())); },
            [member](SharedPreferencesProvider& s) { return (s.*member)().key(); }, std::move(expected)};
}

// Whole-number defaults are spelled qint64(...) because a plain 60 would make an int variant, and
// the type comparison in the fresh-store test would then fail.
std::vector<ItemCase> allItems() {
    using P = SharedPreferencesProvider;
    return {
        itemCase("ipAddress", &P::ipAddress, QString("192.168.0.10")),
        itemCase("displayRange", &P::displayRange, true),
        itemCase("displayIntensity", &P::displayIntensity, true),
        itemCase("useGR", &P::useGR, false),
        itemCase("handleErrorAsMaxValue", &P::handleErrorAsMaxValue, true),
        itemCase("qlxFolderPath", &P::qlxFolderPath, QString("")),
        itemCase("qlxFileLabel", &P::qlxFileLabel, QString("")),
        itemCase("maxLoggingTime", &P::maxLoggingTime, qint64(60)),
        itemCase("isIgnoreMaxTime", &P::isIgnoreMaxTime, false),
        itemCase("splitMinutes", &P::splitMinutes, qint64(10)),
        itemCase("notShowLoggingSetting", &P::notShowLoggingSetting, false),
        itemCase("rotationAngle", &P::rotationAngle, 0.0),
        itemCase("isEnabledMultiTapRotation", &P::isEnabledMultiTapRotation, true),
        itemCase("isSetDelayForEachArea", &P::isSetDelayForEachArea, false),
        itemCase("rangeDrawMode", &P::rangeDrawMode, QString("polygon")),
        itemCase("intensityDrawMode", &P::intensityDrawMode, QString("polygon")),
        itemCase("rangeDotsize", &P::rangeDotsize, QString("small")),
        itemCase("intensityDotsize", &P::intensityDotsize, QString("small")),
        itemCase("teachingMethodName", &P::teachingMethodName, QString("percentOffset")),
        itemCase("teachingMethodValue", &P::teachingMethodValue, qint64(10)),
        itemCase("teachingMergeName", &P::teachingMergeName, QString("average")),
        itemCase("doSimplify", &P::doSimplify, false),
        itemCase("bleDeviceId", &P::bleDeviceId, QString("")),
        itemCase("commInterface", &P::commInterface, QString("LAN")),
        itemCase("grouping", &P::grouping, qint64(1)),
        itemCase("selectedSensorModel", &P::selectedSensorModel, QString("")),
    };
}

}  // namespace

TEST_F(PreferenceStoreTest, AFreshStoreReadsEveryDefault) {
    const auto items = allItems();
    // Catches a line dropped from allItems(), which the loop below could not notice.
    ASSERT_EQ(items.size(), 26u);
    for (const auto& item : items) {
        EXPECT_EQ(item.keyOf(store()), QString::fromLatin1(item.key));
        const QVariant value = item.read(store());
        // Types are compared separately because QVariant equality converts between number types:
        // an int 60 equals a qint64 60.
        EXPECT_EQ(value.metaType(), item.expected.metaType()) << item.key;
        EXPECT_EQ(value, item.expected) << item.key;
    }
    EXPECT_FALSE(QFile::exists(path()));  // reading writes nothing
}

TEST_F(PreferenceStoreTest, AWriteIsStoredAtOnceUnderItsKeyWithItsType) {
    EXPECT_TRUE(QCoro::waitFor(store().grouping().setValue(4)));
    EXPECT_TRUE(QCoro::waitFor(store().rotationAngle().setValue(-12.5)));
    EXPECT_TRUE(QCoro::waitFor(store().ipAddress().setValue(QStringLiteral("10.0.0.7"))));
    // The blanks at both ends must come back unchanged, so text may not be trimmed on the way in
    // or out.
    EXPECT_TRUE(QCoro::waitFor(store().qlxFileLabel().setValue(QStringLiteral(" bay 3 "))));
    EXPECT_TRUE(QCoro::waitFor(store().useGR().setValue(true)));

    EXPECT_EQ(readRaw("grouping"), QVariant(qint64(4)));
    // The 4 passed in is an int, yet it must be stored as qint64, the type the item reads back.
    EXPECT_EQ(readRaw("grouping").metaType(), QMetaType::fromType<qint64>());
    EXPECT_EQ(readRaw("rotationAngle").metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(readRaw("useGR").metaType(), QMetaType::fromType<bool>());

    // A second store on the same file (the next run) reads what was written.
    _store.reset();
    SharedPreferencesProvider next(path());
    EXPECT_EQ(QCoro::waitFor(next.grouping().getValue()), 4);
    EXPECT_EQ(QCoro::waitFor(next.rotationAngle().getValue()), -12.5);
    EXPECT_EQ(QCoro::waitFor(next.ipAddress().getValue()), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(QCoro::waitFor(next.qlxFileLabel().getValue()), QStringLiteral(" bay 3 "));
    EXPECT_TRUE(QCoro::waitFor(next.useGR().getValue()));
    // This item was never written, so it still gives its default although the file now exists.
    EXPECT_TRUE(QCoro::waitFor(next.displayRange().getValue()));
}

TEST_F(PreferenceStoreTest, EveryReadGoesToTheStore) {
    // The fixture's store already exists when this second one writes, so the read below passes
    // only if the first store does not hold on to an older value.
    SharedPreferencesProvider other(path());
    EXPECT_TRUE(QCoro::waitFor(other.commInterface().setValue(QStringLiteral("Bluetooth"))));
    EXPECT_EQ(QCoro::waitFor(store().commInterface().getValue()), QStringLiteral("Bluetooth"));
}

// The flag carries no value of its own: each successful write flips it, and the flip is what
// notifies listeners. Here it goes false, true, false over two writes, whatever value is written.
TEST_F(PreferenceStoreTest, TheUpdateFlagTogglesAfterEverySuccessfulWrite) {
    auto& item = store().displayRange();
    int notified = 0;
    auto subscription = item.updateFlag().listen([&] { ++notified; });
    EXPECT_FALSE(item.updateFlag().value());

    EXPECT_TRUE(QCoro::waitFor(item.setValue(false)));
    EXPECT_FALSE(QCoro::waitFor(item.getValue()));
    EXPECT_TRUE(item.updateFlag().value());
    EXPECT_EQ(notified, 1);

    EXPECT_TRUE(QCoro::waitFor(item.setValue(false)));  // same value: still a write
    EXPECT_FALSE(item.updateFlag().value());
    EXPECT_EQ(notified, 2);

    // Sets the flag directly, without a write; it was false after the second toggle.
    item.initializeUpdateFlag(true);
    EXPECT_TRUE(item.updateFlag().value());
}

// Most of these values could be converted: "3" to 3, qint64 90 to 90.0, "false" to false, 15.0 to
// 15. Each default differs from the converted result, so getting the default shows that the stored
// type has to match exactly.
TEST_F(PreferenceStoreTest, AValueOfAnotherTypeReadsAsTheDefault) {
    storeRaw("grouping", QStringLiteral("3"));
    storeRaw("rotationAngle", qint64(90));
    storeRaw("displayRange", QStringLiteral("false"));
    storeRaw("ipAddress", qint64(42));
    storeRaw("maxLoggingTime", 15.0);
    storeRaw("isIgnoreMaxTime", qint64(1));
    storeRaw("splitMinutes", true);

    EXPECT_EQ(QCoro::waitFor(store().grouping().getValue()), 1);
    EXPECT_EQ(QCoro::waitFor(store().rotationAngle().getValue()), 0.0);
    EXPECT_TRUE(QCoro::waitFor(store().displayRange().getValue()));
    EXPECT_EQ(QCoro::waitFor(store().ipAddress().getValue()), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(QCoro::waitFor(store().maxLoggingTime().getValue()), 60);
    EXPECT_FALSE(QCoro::waitFor(store().isIgnoreMaxTime().getValue()));
    EXPECT_EQ(QCoro::waitFor(store().splitMinutes().getValue()), 10);

    // A proper write replaces the mistyped value.
    EXPECT_TRUE(QCoro::waitFor(store().grouping().setValue(3)));
    EXPECT_EQ(QCoro::waitFor(store().grouping().getValue()), 3);
}

TEST_F(PreferenceStoreTest, AnUnreadableFileReadsEveryDefault) {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain key=value text is not the store's format. Were it parsed, grouping would read 5 and
    // displayRange false instead of 1 and true.
    file.write("grouping=5\ndisplayRange=false\n");
    file.close();
    for (const auto& item : allItems()) EXPECT_EQ(item.read(store()), item.expected) << item.key;
}

TEST(PreferenceStore, AFailedWriteReturnsFalseAndChangesNothing) {
    QTemporaryDir dir;
    // The store's folder cannot be made: its parent is a plain file.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through a plain file, so creating the folder fails whatever rights the user
    // has.
    SharedPreferencesProvider store(dir.filePath(QStringLiteral("blocker/sub/preferences.kop")));

    auto& item = store.splitMinutes();
    int notified = 0;
    auto subscription = item.updateFlag().listen([&] { ++notified; });
    EXPECT_FALSE(QCoro::waitFor(item.setValue(60)));
    EXPECT_FALSE(item.updateFlag().value());
    EXPECT_EQ(notified, 0);
    // The default 10 comes back, not the 60 that failed to be written.
    EXPECT_EQ(QCoro::waitFor(item.getValue()), 10);
}

TEST_F(PreferenceStoreTest, AFailedWriteOverAStoredValueKeepsTheStoredValue) {
    EXPECT_TRUE(QCoro::waitFor(store().grouping().setValue(2)));
    // Make the folder unchangeable, even for the super-user; skip where that is not possible.
    const QString folder = _dir.path();
    // A non-zero result covers both a refused change and a chattr that could not be started. While
    // the flag is set, no entry in the folder can be created, renamed or removed.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) != 0)
        GTEST_SKIP() << "chattr +i is not available here";
    // Results are kept in locals and checked only after the flag is cleared again, because an
    // immutable folder could not be deleted when the test ends.
    const bool written = QCoro::waitFor(store().grouping().setValue(7));
    const qint64 read = QCoro::waitFor(store().grouping().getValue());
    const bool flag = store().grouping().updateFlag().value();
    QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});

    EXPECT_FALSE(written);
    EXPECT_EQ(read, 2);  // not the value that never reached the file
    EXPECT_TRUE(flag);   // toggled once, by the first write only
    SharedPreferencesProvider next(path());
    EXPECT_EQ(QCoro::waitFor(next.grouping().getValue()), 2);
}

TEST_F(PreferenceStoreTest, GetterAndSetterCanBeHandedOut) {
    // The setter and getter are callables that work without naming the store again, so code can be
    // given access to a single item.
    auto setIp = store().ipAddress().setter();
    auto getIp = store().ipAddress().getter();
    EXPECT_TRUE(QCoro::waitFor(setIp(QStringLiteral("127.0.0.1"))));
    EXPECT_EQ(QCoro::waitFor(getIp()), QStringLiteral("127.0.0.1"));

    // The store is also usable through its LocalDatabaseProvider base, which offers the same item
    // accessors.
    LocalDatabaseProvider& provider = store();
    EXPECT_EQ(provider.bleDeviceId().key(), QStringLiteral("bleDeviceId"));
}

TEST_F(PreferenceStoreTest, AStoredTextThatIsNoIpAddressReadsAsTheDefaultAddress) {
    // These have the right type but the wrong content: too many parts with one out of range,
    // nothing at all, a host name, and a valid address behind a blank. The last shows that text is
    // not trimmed before the check.
    for (const char* stored : {"999.1.1.1.1", "", "localhost", " 10.0.0.7"}) {
        storeRaw("ipAddress", QString::fromLatin1(stored));
        EXPECT_EQ(QCoro::waitFor(store().ipAddress().getValue()), QStringLiteral("192.168.0.10")) << stored;
    }
    // The same raw route with a proper address is accepted, so the defaults above came from the
    // text itself.
    storeRaw("ipAddress", QStringLiteral("10.0.0.7"));
    EXPECT_EQ(QCoro::waitFor(store().ipAddress().getValue()), QStringLiteral("10.0.0.7"));
}

// A file another program (or a broken disk) left: values nested far deeper than any
// reader's stack, values of kinds no item holds, and a cut end. Each item reads its own
// value when that is readable and of its type, and its default otherwise.
TEST_F(PreferenceStoreTest, NoContentOfTheFileStopsTheReading) {
    // Writes a list holding a list ... `depth` times, the innermost one empty.
    const auto nestedList = [](QDataStream& out, int depth) {
        // Each level is written by hand as a variant header, type number and null flag, followed
        // by an element count of 1; the next level is that element. Building real nested QVariants
        // this deep would itself recurse when they are streamed or destroyed.
        for (int i = 0; i < depth; ++i) out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        // The innermost list has count 0, which ends the nesting. With depth 2 the result is a
        // list holding a list holding an empty list.
        out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0);
    };
    struct Case {
        const char* name;
        std::function<void(QDataStream&)> grouping;  // writes the value stored under "grouping"
        // Both flags are the values expected on reading. The stored values are the opposite of the
        // defaults, true for displayRange and false for useGR, so each flag tells whether its
        // entry was read or replaced by the default.
        bool displayRange;  // stored false, before "grouping"
        bool useGR;         // stored true, after "grouping"
    };
    // Where the value can be skipped, as with the nested list and the map, useGR behind it is
    // still found. Where reading stops at the value, as with the unknown type number, only
    // displayRange before it survives. The 200000-level list takes 9 bytes a level, about 1.8 MB,
    // and there even displayRange falls back to its default. The last case claims 400 bytes of
    // text when far fewer follow.
    const std::vector<Case> cases{
        {"list nested 100000 deep", [&](QDataStream& out) { nestedList(out, 100000); }, false, true},
        {"list nested 200000 deep, larger than any preference file",
         [&](QDataStream& out) { nestedList(out, 200000); }, true, false},
        {"map of lists", [](QDataStream& out) { out << QVariant(QVariantMap{{"a", QVariantList{1, "x", 2.5}}}); },
         false, true},
        {"a kind no item holds", [](QDataStream& out) { out << QVariant(QDateTime::currentDateTime()); }, false,
         false},
        {"unknown type number", [](QDataStream& out) { out << quint32(4000) << qint8(0) << quint32(7); }, false,
         false},
        {"text longer than the file", [](QDataStream& out) { out << quint32(QMetaType::QString) << qint8(0) << quint32(400); },
         false, false},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file for each case, so nothing from an earlier case can be read or kept.
        const QString filePath = _dir.filePath(QStringLiteral("broken%1.kop").arg(++number));
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        // Fixes the layout of streamed variants, which the hand-written headers have to match
        // whatever Qt version runs the test.
        out.setVersion(QDataStream::Qt_6_4);
        out << quint32(0x4B4F5046) << quint32(1) << quint32(3);
        out << QStringLiteral("displayRange") << QVariant(false);
        out << QStringLiteral("grouping");
        // Writes the bytes of the value directly after its key, so a case can leave a value that
        // QVariant itself would never produce.
        c.grouping(out);
        out << QStringLiteral("useGR") << QVariant(true);
        // Closing flushes the buffered bytes, so the store opened next sees the whole file.
        file.close();

        SharedPreferencesProvider broken(filePath);
        // No case holds a usable whole number here, so the default 1 is expected each time.
        EXPECT_EQ(QCoro::waitFor(broken.grouping().getValue()), 1);
        EXPECT_EQ(QCoro::waitFor(broken.displayRange().getValue()), c.displayRange);
        EXPECT_EQ(QCoro::waitFor(broken.useGR().getValue()), c.useGR);
        // A write keeps what was readable and stores the new value.
        EXPECT_TRUE(QCoro::waitFor(broken.grouping().setValue(2)));
        // A new store checks the file as rewritten. Entries that were lost in reading stay at
        // their defaults, so the same two flags apply as before the write.
        SharedPreferencesProvider next(filePath);
        EXPECT_EQ(QCoro::waitFor(next.grouping().getValue()), 2);
        EXPECT_EQ(QCoro::waitFor(next.displayRange().getValue()), c.displayRange);
        EXPECT_EQ(QCoro::waitFor(next.useGR().getValue()), c.useGR);
    }
}
