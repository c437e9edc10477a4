// The preference file's bytes: what Qt's data stream wrote before is read, what is
// written now is the same bytes, and broken bytes give what can be read.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QIODevice>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <span>

#include "File/Preference/PreferenceFileFormat.h"

using qor::PreferenceFileFormat;
using qor::PreferenceMap;

namespace {

// The default magic and version are the pair decode accepts; tests pass other values to get a
// header it must refuse. The two numbers take four bytes each, so the map starts at byte 8.
QByteArray streamed(const QVariantMap& map, quint32 magic = 0x4B4F5046, quint32 version = 1) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The version is pinned because the encoding of some types depends on it; otherwise the bytes
    // could change with the Qt the test is built against.
    out.setVersion(QDataStream::Qt_6_4);
    out << magic << version << map;
    return bytes;
}

// The span borrows the array's memory. Passing a temporary works only because it lives until the
// end of the full expression, so the decode call must wrap this one.
std::span<const std::uint8_t> view(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

TEST(PreferenceFileFormat, ReadsTheKeptKindsAndPassesOverEveryOther) {
    // QVariantMap is ordered by key, so "zz" is written last. It can only be read back if each
    // unwanted value before it, nested lists and maps included, is passed over at its exact
    // length.
    const QVariantMap map{
        {"a.bool", true},
        {"a.int", 7},
        {"a.uint", 7u},
        {"a.longlong", qint64(-5000000000)},
        {"a.ulonglong", quint64(5000000000)},
        {"a.double", -12.5},
        {"a.float", 1.5f},
        {"a.char16", QChar(u'x')},
        {"a.short", QVariant::fromValue(short(-3))},
        {"a.ushort", QVariant::fromValue(ushort(3))},
        {"a.char", QVariant::fromValue(char('c'))},
        {"a.uchar", QVariant::fromValue(uchar(200))},
        {"a.schar", QVariant::fromValue(static_cast<signed char>(-2))},
        {"a.long", QVariant::fromValue(long(-9))},
        {"a.ulong", QVariant::fromValue(ulong(9))},
        {"a.date", QDate(2024, 3, 7)},
        {"a.time", QTime(12, 30, 1)},
        {"a.bytes", QByteArray("raw\0bytes", 9)},
        {"a.nullBytes", QByteArray()},
        {"a.text", QStringLiteral("コルヴァネ")},
        {"a.nullText", QString()},
        {"a.strings", QStringList{"x", "yz"}},
        {"a.byteArrays", QVariant::fromValue(QByteArrayList{"p", "q"})},
        {"a.list", QVariantList{1, QVariantList{QVariantMap{{"k", 2.0}}}, "s"}},
        {"a.map", QVariantMap{{"k", QVariantList{}}}},
        {"a.hash", QVariantHash{{"k", true}, {"l", QStringList{"m"}}}},
        {"a.invalid", QVariant()},
        {"zz", QStringLiteral("last")},
    };
    const auto decoded = PreferenceFileFormat::decode(view(streamed(map)));
    ASSERT_TRUE(decoded);
    // Four kinds survive: bool, 64-bit signed integer, double and text. The plain int 7 is
    // dropped, not widened, and a null QString comes back as empty text.
    const PreferenceMap expected{
        {u"a.bool", true},
        {u"a.longlong", std::int64_t{-5000000000}},
        {u"a.double", -12.5},
        {u"a.text", std::u16string(u"コルヴァネ")},
        {u"a.nullText", std::u16string()},
        {u"zz", std::u16string(u"last")},
    };
    EXPECT_EQ(*decoded, expected);
}

TEST(PreferenceFileFormat, WritesTheBytesQtsDataStreamWrites) {
    const PreferenceMap entries{
        {u"displayRange", false},
        {u"grouping", std::int64_t{4}},
        {u"rotationAngle", -12.5},
        {u"ipAddress", std::u16string(u"10.0.0.7")},
        {u"qlxFileLabel", std::u16string()},
        {u"selectedSensorModel", std::u16string(u"KRX-62TBN ☆")},
    };
    // The empty label is written as QStringLiteral("") because a null QString() is streamed with a
    // special length marker instead of length 0, and the bytes would then differ.
    const QVariantMap same{
        {"displayRange", false},
        {"grouping", qint64(4)},
        {"rotationAngle", -12.5},
        {"ipAddress", QStringLiteral("10.0.0.7")},
        {"qlxFileLabel", QStringLiteral("")},
        {"selectedSensorModel", QStringLiteral("KRX-62TBN ☆")},
    };
    const std::vector<std::uint8_t> bytes = PreferenceFileFormat::encode(entries);
    const QByteArray qtBytes = streamed(same);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())), qtBytes);
    EXPECT_EQ(PreferenceFileFormat::decode(bytes), entries);
}

TEST(PreferenceFileFormat, ACutFileGivesTheEntriesBeforeTheCut) {
    const QVariantMap map{{"a", true}, {"b", QVariantList{1, 2}}, {"c", QStringLiteral("text")}, {"d", qint64(9)}};
    const QByteArray whole = streamed(map);
    std::size_t lastCount = 0;
    // Length 8 is the bare header without even an entry count; it must still decode, to an empty
    // map. Each later length adds one byte, so the cut falls at every position in the map.
    for (qsizetype length = 8; length <= whole.size(); ++length) {
        const auto decoded = PreferenceFileFormat::decode(view(whole.left(length)));
        ASSERT_TRUE(decoded) << length;
        // Entries come whole and in order: a cut never makes one up or drops an earlier one.
        EXPECT_GE(decoded->size(), lastCount) << length;
        lastCount = decoded->size();
        // "b" holds a list, a kind that is passed over, so it must not show up even when the cut
        // falls inside it.
        for (const auto& [key, value] : *decoded) EXPECT_TRUE(key == u"a" || key == u"c" || key == u"d");
    }
    EXPECT_EQ(lastCount, 3u);
}

TEST(PreferenceFileFormat, BytesOfAnotherKindAreNoPreferenceFile) {
    EXPECT_EQ(PreferenceFileFormat::decode({}), PreferenceMap{});  // a fresh, empty file
    EXPECT_EQ(PreferenceFileFormat::decode(view(streamed({}, 0x4B4F5047))), std::nullopt);
    EXPECT_EQ(PreferenceFileFormat::decode(view(streamed({}, 0x4B4F5046, 2))), std::nullopt);
    // Three bytes are too few for the header and are refused, unlike zero bytes, which count as an
    // empty map.
    EXPECT_EQ(PreferenceFileFormat::decode(view(QByteArray("KOP"))), std::nullopt);
    QByteArray large = streamed({{"a", true}});
    // The front of the array is still a valid file with one entry; the appended zeros push the
    // total past the limit, so size alone must cause the refusal.
    large.append(QByteArray(static_cast<qsizetype>(PreferenceFileFormat::kMaxFileBytes), '\0'));
    EXPECT_EQ(PreferenceFileFormat::decode(view(large)), std::nullopt);
}
