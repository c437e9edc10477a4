/*
 * Checks the parser, the literal escaping and the tree writer on small data texts held in the
 * code, with no file read or written. A body goes through parse; tests that need a valid result
 * assert on its data first and print the joined errors, and the writer tests then hand that data
 * to generateTextTree. Fault cases look for a part of a message, not the whole of it. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextTreeGenerator.h"

using namespace texttree;

namespace {

// The file name is fixed because expected messages such as "t.txt:2: error: ..." begin with it.
ParseResult parse(const std::string& body) {
    return parseTextData(body, "t.txt");
}

// One error per line, so a search finds a message wherever it stands in the list and a failed
// assertion shows them all.
std::string allErrors(const ParseResult& r) {
    std::string s;
    for (const auto& e : r.errors) s += e + "\n";
    return s;
}

}  // namespace

TEST(TextTreeParser, KeepsEveryCharacterOfQuotedTexts) {
    // The body mixes space and tab indentation, LF and CRLF line ends, and a comment after a key
    // path; none of these may leak into the stored texts.
    const auto r = parse(
        "languages en ja\n"
        "text common.sideMenu.mode   # trailing comment\n"
        "  en \" Mode\"\n"
        "  ja \"モード\"\n"
        "text a.b\n"
        "  en \"x \\\"q\\\" \\\\ # not a comment\\nnext\" \"joined\"\n"
        "\tja \"Disconnect（Ctrl+Shift+D）\"\r\n");
    ASSERT_TRUE(r.data) << allErrors(r);
    ASSERT_EQ(r.data->entries.size(), 2u);
    // The space inside the quotes belongs to the text and must not be trimmed.
    EXPECT_EQ(r.data->entries[0].strings[0], std::vector<std::string>{" Mode"});
    EXPECT_EQ(r.data->entries[0].strings[1], std::vector<std::string>{"モード"});
    // Two quoted texts on one line of a text entry join into a single string without a separator,
    // here "next" and "joined". The # inside the quotes starts no comment.
    EXPECT_EQ(r.data->entries[1].strings[0], std::vector<std::string>{"x \"q\" \\ # not a comment\nnextjoined"});
    EXPECT_EQ(r.data->entries[1].strings[1], std::vector<std::string>{"Disconnect（Ctrl+Shift+D）"});
}

TEST(TextTreeParser, ListLinesAccumulateAndMayDifferPerLanguage) {
    const auto r = parse(
        "languages en ja\n"
        "list m.error\n"
        "  en \"one line\"\n"
        "  ja \"一\" \"二\"\n"
        "  ja \"三\"\n");
    ASSERT_TRUE(r.data) << allErrors(r);
    EXPECT_EQ(r.data->entries[0].strings[0].size(), 1u);
    // The second ja line adds to the first instead of counting as given twice, as it would for a
    // text entry: two strings and then one make three, in file order.
    EXPECT_EQ(r.data->entries[0].strings[1], (std::vector<std::string>{"一", "二", "三"}));
}

TEST(TextTreeParser, ParameterisedTextsKeepEachLanguagesOrder) {
    const auto r = parse(
        "languages en ja\n"
        "param m.p (connected, file)\n"
        "  en \"A \" {connected} \" B \" {file}\n"
        "  ja {file} \"X\" \"Y\" {connected}\n");
    ASSERT_TRUE(r.data) << allErrors(r);
    const Entry& e = r.data->entries[0];
    EXPECT_EQ(e.parameters, (std::vector<std::string>{"connected", "file"}));
    EXPECT_EQ(e.pieces[0], (std::vector<Piece>{{false, "A "}, {true, "connected"}, {false, " B "}, {true, "file"}}));
    // "X" and "Y" have no parameter between them, so they merge into one fixed piece "XY". The
    // order is that of the ja line, not that of the declaration.
    EXPECT_EQ(e.pieces[1], (std::vector<Piece>{{true, "file"}, {false, "XY"}, {true, "connected"}}));
}

TEST(TextTreeParser, RejectsFaultyDataWithItsLine) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;  // part of the error
    };
    const std::string head = "languages en ja\n";
    const Case cases[] = {
        {"missing translation", head + "text a.b\n  en \"x\"\n", "t.txt:2: error: missing translation 'ja' of 'a.b'"},
        {"missing base", head + "list a.b\n  ja \"x\"\n", "missing translation 'en' of 'a.b'"},
        {"unknown language", head + "text a.b\n  en \"x\"\n  ja \"y\"\n  de \"z\"\n", "unknown language 'de'"},
        {"twice", head + "text a.b\n  en \"x\"\n  en \"y\"\n  ja \"z\"\n", "'en' of 'a.b' is given twice"},
        {"duplicate path", head + "text a.b\n  en \"x\"\n  ja \"y\"\ntext a.b\n  en \"x\"\n  ja \"y\"\n",
         "t.txt:5: error: key path 'a.b' appears twice"},
        {"bad path", head + "text a..b\n  en \"x\"\n  ja \"y\"\n", "must be identifiers joined by '.'"},
        {"undeclared parameter", head + "param a.b (x)\n  en {x} {y}\n  ja {x}\n", "{y} is not declared"},
        {"unused parameter", head + "param a.b (x, y)\n  en {x} {y}\n  ja {x}\n", "'ja' of 'a.b' does not use {y}"},
        {"placeholder in text", head + "text a.b\n  en {x}\n  ja \"y\"\n", "only quoted texts may follow"},
        {"unterminated", head + "text a.b\n  en \"x\n  ja \"y\"\n", "unterminated quoted text"},
        {"unknown escape", head + "text a.b\n  en \"\\q\"\n  ja \"y\"\n", "unknown escape \\q"},
        {"no languages", "text a.b\n  en \"x\"\n", "languages must be declared before the first entry"},
        {"line before entry", head + "  en \"x\"\n", "a language line must follow an entry"},
        {"unknown keyword", head + "txt a.b\n", "unknown keyword 'txt'"},
        {"empty language line", head + "text a.b\n  en\n  ja \"y\"\n", "has no text"},
    };
    for (const auto& c : cases) {
        const auto r = parse(c.body);
        EXPECT_FALSE(r.data) << c.name;
        // The search covers all reported errors, so further errors beside the expected one do not
        // fail a case.
        EXPECT_NE(allErrors(r).find(c.expected), std::string::npos) << c.name << ":\n" << allErrors(r);
    }
}

TEST(TextTreeWriter, EscapesLiteralsExactly) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain ASCII ?!", "plain ASCII ?!"},
        {"a\"b\\c\nd\te", "a\\\"b\\\\c\\nd\\te"},
        {std::string("\x01", 1), "\\001"},
        {"（°˚®）", "\\uFF08\\u00B0\\u02DA\\u00AE\\uFF09"},
        {"\xF0\x9F\x98\x80", "\\U0001F600"},
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_TRUE(escapeForLiteral(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out);
    }
    // In order: a lead byte without its continuation, an overlong form of '/', an encoded
    // surrogate (U+D800), a byte that UTF-8 never uses, and a three-byte character cut off after
    // two bytes.
    for (const std::string bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xFF", "ab\xE3\x81"}) {
        std::string out;
        EXPECT_FALSE(escapeForLiteral(bad, out));
    }
}

TEST(TextTreeWriter, RejectsAPathThatIsBothTextAndGroup) {
    // Both orders are tried, since the text can come before or after the longer path that turns it
    // into a group. Either way exactly one error must name 'a.b'.
    for (const std::string body : {"text a.b\n  en \"x\"\n  ja \"y\"\ntext a.b.c\n  en \"x\"\n  ja \"y\"\n",
                                   "text a.b.c\n  en \"x\"\n  ja \"y\"\ntext a.b\n  en \"x\"\n  ja \"y\"\n"}) {
        const auto r = parse("languages en ja\n" + body);
        // Parsing succeeds because the two key paths differ; the conflict shows only when the tree
        // is built.
        ASSERT_TRUE(r.data) << allErrors(r);
        std::vector<std::string> errors;
        EXPECT_FALSE(generateTextTree(*r.data, {"ns", "Tr", "TrLocale", "ns/Tr.h", "t.txt"}, errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("'a.b' is a text"), std::string::npos) << errors[0];
    }
}

TEST(TextTreeWriter, RejectsClashingGeneratedNames) {
    // a.bC and a.BC both become class TrABC; delete and delete_ both become member delete_.
    const std::string cases[] = {
        "text a.bC.x\n  en \"x\"\n  ja \"y\"\ntext a.BC.x\n  en \"x\"\n  ja \"y\"\n",
        "text a.delete\n  en \"x\"\n  ja \"y\"\ntext a.delete_\n  en \"x\"\n  ja \"y\"\n",
    };
    for (const auto& body : cases) {
        const auto r = parse("languages en ja\n" + body);
        // The key paths differ in case or in the underscore, so the parser takes them; they clash
        // only once class and member names are made from them.
        ASSERT_TRUE(r.data) << allErrors(r);
        std::vector<std::string> errors;
        EXPECT_FALSE(generateTextTree(*r.data, {"ns", "Tr", "TrLocale", "ns/Tr.h", "t.txt"}, errors)) << body;
        EXPECT_FALSE(errors.empty());
    }
}

TEST(TextTreeWriter, GeneratesNodesBeforeTheirParentsAndMangledMembers) {
    const auto r = parse(
        "languages en ja\n"
        "text area.regionSetting.operation.delete\n  en \"Delete\"\n  ja \"削除\"\n"
        "text layer\n  en \"Layer\"\n  ja \"レイヤ\"\n");
    ASSERT_TRUE(r.data) << allErrors(r);
    std::vector<std::string> errors;
    const auto files = generateTextTree(*r.data, {"canvas", "Tr", "CanvasLocale", "canvas/Tr.h", "t.txt"}, errors);
    ASSERT_TRUE(files);
    const std::string& h = files->header;
    // Class names join the root name and each segment with its first letter raised, so
    // area.regionSetting.operation gives TrAreaRegionSettingOperation. The " {" in the search
    // keeps "class Tr {" from matching a longer class name.
    const auto op = h.find("class TrAreaRegionSettingOperation {");
    const auto rs = h.find("class TrAreaRegionSetting {");
    const auto ar = h.find("class TrArea {");
    const auto root = h.find("class Tr {");
    ASSERT_NE(op, std::string::npos);
    // Positions must rise from the deepest node to the root, which is the children-first order of
    // TreeShape::nodePaths.
    EXPECT_LT(op, rs);
    EXPECT_LT(rs, ar);
    EXPECT_LT(ar, root);
    EXPECT_NE(h.find("enum class CanvasLocale { en, ja };"), std::string::npos);
    // delete is a C++ keyword, so the member carries an underscore, while layer keeps its name.
    EXPECT_NE(h.find("QString delete_() const;"), std::string::npos);
    EXPECT_NE(h.find("QString layer() const;"), std::string::npos);
    EXPECT_NE(files->source.find("#include \"canvas/Tr.h\""), std::string::npos);
}
