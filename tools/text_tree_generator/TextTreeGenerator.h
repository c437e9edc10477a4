// Reads a text data file (every key path with its text in each language) and writes
// the typed C++ tree of it. The data file format and the generated API are described
// at the top of cmake/TextTree.cmake.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace texttree {

enum class EntryKind { text, list, param };

// One piece of a parameterised text: a fixed piece or a parameter to insert.
struct Piece {
    bool isParameter = false;
    std::string value;  // the fixed text (UTF-8), or the parameter's name

    bool operator==(const Piece&) const = default;
};

struct Entry {
    EntryKind kind = EntryKind::text;
    std::string path;                     // "area.areaPreview.title"
    std::vector<std::string> parameters;  // names, in declaration order (param only)
    // Per language (index into TextData::languages):
    //   text:  one string; list: the lines; param: unused.
    std::vector<std::vector<std::string>> strings;
    std::vector<std::vector<Piece>> pieces;  // param only
    int line = 0;
};

struct TextData {
    std::vector<std::string> languages;  // first: base language
    std::vector<Entry> entries;          // in file order
};

struct ParseResult {
    std::optional<TextData> data;
    std::vector<std::string> errors;  // "<file>:<line>: <message>"
};

// Parses the data file text; every fault (missing translation, bad key path, ...)
// is reported and makes the result empty.
ParseResult parseTextData(const std::string& content, const std::string& fileName);

struct GeneratorOptions {
    std::string nameSpace;      // C++ namespace of the generated code
    std::string className;      // root class; node classes are className + path segments
    std::string localeType;     // name of the generated locale enumeration
    std::string headerInclude;  // how the source includes the header ("app/Translations.h")
    std::string sourceName;     // the data file name, for the generated comment
};

struct GeneratedFiles {
    std::string header;
    std::string source;
};

// The tree's nodes: node path ("" = root) -> its child names in first-seen order.
struct TreeShape {
    std::vector<std::string> nodePaths;  // parents after children (post-order)
    std::map<std::string, std::vector<std::string>> children;
};

// Checks the shape of the tree (a path both a text and a node, clashing class names)
// and writes the two files. Errors leave the result empty.
std::optional<GeneratedFiles> generateTextTree(const TextData& data, const GeneratorOptions& options,
                                               std::vector<std::string>& errors);

// The identifier under which a key path segment is offered: C++ keywords and the
// names the generated classes use themselves get a trailing underscore.
std::string memberName(const std::string& segment);

// UTF-8 text as the body of a C++ string literal: ASCII kept, the rest as universal
// character names; false on malformed UTF-8.
bool escapeForLiteral(const std::string& utf8, std::string& out);

}  // namespace texttree
