/*
 * Turns a text data file with translations into a C++ header and source that give typed access to
 * each text. Work runs in two stages: parseTextData reads the lines into TextData or a list of
 * errors, and generateTextTree hands that data to Writer. Writer::build groups the dotted key
 * paths into a tree and checks for name clashes; header and source then print that tree, so build
 * must succeed first. The second stage relies on what the first has checked: at least one
 * language, paths made of identifiers, and a value per language for each entry.
 */
#include "TextTreeGenerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <set>
#include <sstream>

namespace texttree {

namespace {

// One unit of a line with its quotes or brackets already removed; type tells which of the other
// two fields holds the content.
struct Token {
    enum Type { word, string, placeholder, parameterList } type = word;
    std::string value;                // word, string (unescaped UTF-8) or placeholder name
    std::vector<std::string> names;   // parameterList
};

// Accepts ASCII letters, digits and '_' with no leading digit, so that the name can stand in
// generated C++ code. A reserved word such as "class" passes here; memberName deals with it later.
bool isIdentifier(const std::string& s) {
    if (s.empty()) return false;
    auto first = static_cast<unsigned char>(s[0]);
    if (!(std::isalpha(first) || first == '_')) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        // The cast matters: std::isalnum has undefined behaviour for a negative char, which a byte
        // of UTF-8 text can be. The test against 0x80 keeps out letters that a non-ASCII C locale
        // would accept.
        auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::isalnum(u) || u == '_');
    });
}

// Cuts blanks and tabs from both ends; a string of nothing else gives an empty one, which
// isIdentifier later rejects as a name.
std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Empty parts are kept, so the result has at least one element: "a..b" split at '.' gives "a", ""
// and "b", and an empty string gives one empty part. parseTextData relies on this to reject stray
// dots and commas.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : s) {
        if (c == sep) {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Splits one line into tokens; returns an error text or "".
std::string tokenize(const std::string& line, std::vector<Token>& tokens) {
    // Each branch below moves i forward or leaves, so the loop ends. On an error the tokens found
    // so far stay in the vector, and the caller skips the whole line.
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '#') {
            // A comment runs to the end of the line. A '#' inside quotes does not get here, since
            // the quoted branch takes it as text.
            break;
        } else if (c == '"') {
            Token t{Token::string, {}, {}};
            ++i;
            bool closed = false;
            while (i < n) {
                const char d = line[i];
                if (d == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (d == '\\') {
                    if (i + 1 >= n) return "a backslash ends the line";
                    const char e = line[i + 1];
                    switch (e) {
                    case 'n': t.value += '\n'; break;
                    case 't': t.value += '\t'; break;
                    case '"': t.value += '"'; break;
                    case '\\': t.value += '\\'; break;
                    default: return std::string("unknown escape \\") + e;
                    }
                    // An escape takes two characters at once, so an escaped quote is not seen by
                    // the closing test above.
                    i += 2;
                    continue;
                }
                t.value += d;
                ++i;
            }
            if (!closed) return "unterminated quoted text";
            tokens.push_back(std::move(t));
        } else if (c == '{') {
            // The first '}' ends the name, so braces do not nest. Blanks inside are cut: { name }
            // yields "name".
            const auto close = line.find('}', i);
            if (close == std::string::npos) return "unterminated {parameter}";
            tokens.push_back({Token::placeholder, trim(line.substr(i + 1, close - i - 1)), {}});
            i = close + 1;
        } else if (c == '(') {
            const auto close = line.find(')', i);
            if (close == std::string::npos) return "unterminated (parameter list)";
            Token t{Token::parameterList, {}, {}};
            // (a, b) yields the names "a" and "b".
            for (const auto& name : split(line.substr(i + 1, close - i - 1), ',')) t.names.push_back(trim(name));
            tokens.push_back(std::move(t));
            i = close + 1;
        } else {
            // The stop characters are those the branches above take, so a word has at least one
            // character and i advances. They also end a word without a blank: menu.open(name)
            // gives a word and a parameter list.
            size_t j = i;
            while (j < n && line[j] != ' ' && line[j] != '\t' && line[j] != '"' && line[j] != '{' &&
                   line[j] != '(' && line[j] != '#')
                ++j;
            tokens.push_back({Token::word, line.substr(i, j - i), {}});
            i = j;
        }
    }
    return {};
}

const char* kindName(EntryKind kind) {
    switch (kind) {
    case EntryKind::text: return "text";
    case EntryKind::list: return "list";
    case EntryKind::param: return "param";
    }
    return "text";
}

}  // namespace

// Goes on after most faulty lines, so one run can report many errors. Data is handed over only
// when the error list is empty, so a caller does not get partly read data.
ParseResult parseTextData(const std::string& content, const std::string& fileName) {
    ParseResult result;
    TextData data;
    auto& errors = result.errors;
    std::set<std::string> paths;
    // Which languages an entry has seen (by entry index).
    std::vector<std::vector<bool>> seen;

    auto error = [&](int line, const std::string& message) {
        errors.push_back(fileName + ":" + std::to_string(line) + ": error: " + message);
    };

    std::istringstream in(content);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the '\r' of a CRLF file in place; it would otherwise join the last word,
        // or form a word of its own after a quoted text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<Token> tokens;
        if (auto fault = tokenize(line, tokens); !fault.empty()) {
            error(lineNo, fault);
            continue;
        }
        if (tokens.empty()) continue;
        // tokens is not empty, so line[0] exists. Indentation alone decides the role of a line:
        // keywords start in the first column, translations after a blank or tab.
        const bool indented = line[0] == ' ' || line[0] == '\t';
        if (tokens[0].type != Token::word) {
            error(lineNo, "a line must begin with a keyword or a language code");
            continue;
        }
        const std::string& head = tokens[0].value;

        if (!indented) {
            if (head == "languages") {
                if (!data.languages.empty()) {
                    error(lineNo, "languages are declared twice");
                    continue;
                }
                if (!data.entries.empty()) error(lineNo, "languages must be declared before the first entry");
                // The position in this line becomes the language index used everywhere else:
                // "languages en de" makes en 0, the base language, and de 1.
                for (size_t t = 1; t < tokens.size(); ++t) {
                    if (tokens[t].type != Token::word || !isIdentifier(tokens[t].value)) {
                        error(lineNo, "a language code must be a plain word");
                    } else if (std::find(data.languages.begin(), data.languages.end(), tokens[t].value) !=
                               data.languages.end()) {
                        error(lineNo, "language '" + tokens[t].value + "' is declared twice");
                    } else {
                        data.languages.push_back(tokens[t].value);
                    }
                }
                if (data.languages.empty()) error(lineNo, "no language declared");
                continue;
            }
            Entry entry;
            if (head == "text") {
                entry.kind = EntryKind::text;
            } else if (head == "list") {
                entry.kind = EntryKind::list;
            } else if (head == "param") {
                entry.kind = EntryKind::param;
            } else {
                error(lineNo, "unknown keyword '" + head + "' (text, list, param or languages)");
                continue;
            }
            // The per-language vectors below are sized from the language list, so no entry can be
            // stored without it. Returning at once avoids the same error for each entry that
            // follows.
            if (data.languages.empty()) {
                error(lineNo, "languages must be declared before the first entry");
                return result;
            }
            // The keyword counts as a token: "text menu.open" has two, "param greeting (name)" has
            // three.
            const size_t expected = entry.kind == EntryKind::param ? 3 : 2;
            if (tokens.size() != expected || tokens[1].type != Token::word ||
                (entry.kind == EntryKind::param && tokens[2].type != Token::parameterList)) {
                error(lineNo, entry.kind == EntryKind::param ? "expected: param <key.path> (name, ...)"
                                                             : std::string("expected: ") + head + " <key.path>");
                continue;
            }
            entry.path = tokens[1].value;
            entry.line = lineNo;
            bool pathOk = true;
            // Since split keeps empty parts, "a..b" and "a." fail here just as "a.1b" does.
            for (const auto& segment : split(entry.path, '.')) {
                if (!isIdentifier(segment)) pathOk = false;
            }
            if (!pathOk) {
                error(lineNo, "key path '" + entry.path + "' must be identifiers joined by '.'");
                continue;
            }
            // insert tests and records the path in one step. It comes after the syntax checks, so
            // a malformed path is not remembered.
            if (!paths.insert(entry.path).second) {
                error(lineNo, "key path '" + entry.path + "' appears twice");
                continue;
            }
            if (entry.kind == EntryKind::param) {
                for (const auto& name : tokens[2].names) {
                    if (!isIdentifier(name)) {
                        error(lineNo, "parameter name '" + name + "' is not an identifier");
                    } else if (std::find(entry.parameters.begin(), entry.parameters.end(), name) !=
                               entry.parameters.end()) {
                        error(lineNo, "parameter '" + name + "' is declared twice");
                    } else {
                        entry.parameters.push_back(name);
                    }
                }
                // An empty list () brings two messages: its one empty name is rejected above, and
                // then no parameter is left.
                if (entry.parameters.empty()) error(lineNo, "a param entry needs at least one parameter");
            }
            // One slot per language from the start, so that a translation can be stored by index
            // whatever the order of the language lines.
            entry.strings.resize(data.languages.size());
            entry.pieces.resize(data.languages.size());
            data.entries.push_back(std::move(entry));
            // Grows together with data.entries, so an index means the same entry in both; the
            // final check for missing translations depends on that.
            seen.emplace_back(data.languages.size(), false);
            continue;
        }

        // A language line of the last entry.
        if (data.entries.empty()) {
            error(lineNo, "a language line must follow an entry");
            continue;
        }
        // The reference stays valid for this pass, because entries grows only in the branch above,
        // which ends in continue.
        Entry& entry = data.entries.back();
        const auto lang = std::find(data.languages.begin(), data.languages.end(), head);
        if (lang == data.languages.end()) {
            error(lineNo, "unknown language '" + head + "'");
            continue;
        }
        const auto li = static_cast<size_t>(lang - data.languages.begin());
        // A list may repeat a language line: each one appends its texts to the earlier ones. For
        // the other kinds a second line would replace the first, so it is an error.
        if (seen.back()[li] && entry.kind != EntryKind::list) {
            error(lineNo, "language '" + head + "' of '" + entry.path + "' is given twice");
            continue;
        }
        if (tokens.size() < 2) {
            error(lineNo, "language '" + head + "' of '" + entry.path + "' has no text");
            continue;
        }
        // Set before the tokens are checked, so that a line with a bad token is not reported as a
        // missing translation as well.
        seen.back()[li] = true;
        bool ok = true;
        std::string text;
        std::vector<Piece> pieces;
        for (size_t t = 1; t < tokens.size(); ++t) {
            const Token& token = tokens[t];
            if (token.type == Token::string) {
                if (entry.kind == EntryKind::list) {
                    entry.strings[li].push_back(token.value);
                } else if (entry.kind == EntryKind::text) {
                    // Quoted texts on one line join without a separator: "ab" "cd" becomes abcd.
                    text += token.value;
                } else if (!pieces.empty() && !pieces.back().isParameter) {
                    // Text after text extends the last piece, so two text pieces are never
                    // neighbours: "Hi " "dear " {name} gives one text piece "Hi dear " and one
                    // parameter piece.
                    pieces.back().value += token.value;
                } else {
                    pieces.push_back({false, token.value});
                }
            } else if (token.type == Token::placeholder && entry.kind == EntryKind::param) {
                if (std::find(entry.parameters.begin(), entry.parameters.end(), token.value) ==
                    entry.parameters.end()) {
                    error(lineNo, "parameter {" + token.value + "} is not declared for '" + entry.path + "'");
                    ok = false;
                }
                // An undeclared name is added too, but ok is false by then and the pieces are
                // dropped below.
                pieces.push_back({true, token.value});
            } else {
                error(lineNo, std::string("only quoted texts") +
                                  (entry.kind == EntryKind::param ? " and {parameters}" : "") + " may follow '" +
                                  head + "' in a " + kindName(entry.kind) + " entry");
                ok = false;
            }
        }
        if (!ok) continue;
        // Exactly one element, even when the text is empty, since languageBody reads
        // strings[l].front().
        if (entry.kind == EntryKind::text) entry.strings[li] = {text};
        if (entry.kind == EntryKind::param) {
            for (const auto& name : entry.parameters) {
                // Each language must use each declared parameter at least once; using one twice is
                // allowed.
                const bool used = std::any_of(pieces.begin(), pieces.end(),
                                              [&](const Piece& p) { return p.isParameter && p.value == name; });
                if (!used)
                    error(lineNo, "language '" + head + "' of '" + entry.path + "' does not use {" + name + "}");
            }
            entry.pieces[li] = std::move(pieces);
        }
    }

    // Runs after the last line, because only then is it certain that no further translation
    // follows. The error points at the entry's own line, as there is no language line to point at.
    for (size_t e = 0; e < data.entries.size(); ++e) {
        for (size_t l = 0; l < data.languages.size(); ++l) {
            if (!seen[e][l])
                error(data.entries[e].line,
                      "missing translation '" + data.languages[l] + "' of '" + data.entries[e].path + "'");
        }
    }
    // Catches a file that never came to an entry, such as an empty one; an entry without languages
    // has already returned above.
    if (data.languages.empty()) errors.push_back(fileName + ":1: error: no 'languages' line");
    if (errors.empty()) result.data = std::move(data);
    return result;
}

// Makes a key segment usable as a C++ member name by adding '_' to a reserved one: "delete"
// becomes "delete_". If a neighbour is really called "delete_", Writer::build reports the clash. A
// new fixed member of the generated classes has to be added to this list too, or a key of that
// name would collide with it.
std::string memberName(const std::string& segment) {
    static const std::set<std::string> reserved = {
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
        "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const",
        "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return",
        "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
        "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline", "int",
        "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or",
        "or_eq", "private", "protected", "public", "register", "reinterpret_cast", "requires", "return",
        "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct", "switch",
        "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
        "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
        // Qt macros and the generated classes' own members.
        "signals", "slots", "emit", "foreach", "forever", "locale", "root", "lookup", "keyPaths",
        "current", "forLocale", "currentLocale", "setCurrentLocale", "localeFor", "localeCode",
        "baseLocale", "supportedLocales"};
    return reserved.count(segment) ? segment + "_" : segment;
}

// Decodes UTF-8 one code point at a time and appends it to out in pure ASCII, so the generated
// source does not depend on the encoding the compiler assumes. When it returns false, out may
// already hold the part before the bad bytes.
bool escapeForLiteral(const std::string& utf8, std::string& out) {
    static const char* hex = "0123456789ABCDEF";
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = 0;
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            // Reached by a continuation byte without a lead, and by F8 and above, which no UTF-8
            // sequence starts with.
            return false;
        }
        // The whole sequence must fit in the remaining bytes, because the loop below reads them
        // without another check.
        if (extra > 0 && i + static_cast<size_t>(extra) >= utf8.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Smallest value allowed for each sequence length, indexed by extra. C0 80 decodes to 0,
        // which is below 0x80, so it is refused as overlong. Surrogates and values above 0x10FFFF
        // are no characters and are refused too.
        static constexpr std::array<std::uint32_t, 4> minimum{0, 0x80, 0x800, 0x10000};
        if (cp < minimum[static_cast<size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(extra) + 1;

        if (cp < 0x80) {
            if (cp == '"') {
                out += "\\\"";
            } else if (cp == '\\') {
                out += "\\\\";
            } else if (cp == '\n') {
                out += "\\n";
            } else if (cp == '\t') {
                out += "\\t";
            } else if (cp < 0x20 || cp == 0x7F) {
                // Always three octal digits, because an octal escape ends after three: 0x1B
                // becomes \033, and a digit that follows in the text stays separate.
                out += '\\';
                out += static_cast<char>('0' + ((cp >> 6) & 7));
                out += static_cast<char>('0' + ((cp >> 3) & 7));
                out += static_cast<char>('0' + (cp & 7));
            } else {
                out += static_cast<char>(cp);
            }
        } else {
            const int digits = cp <= 0xFFFF ? 4 : 8;
            out += digits == 4 ? "\\u" : "\\U";
            for (int k = digits - 1; k >= 0; --k) out += hex[(cp >> (4 * k)) & 0xF];
        }
    }
    return true;
}

namespace {

// Changes only ASCII a to z, so a name that begins with '_' or a capital stays as it is.
std::string capitalised(const std::string& s) {
    std::string r = s;
    if (!r.empty() && r[0] >= 'a' && r[0] <= 'z') r[0] = static_cast<char>(r[0] - 'a' + 'A');
    return r;
}

// One group of the key tree, which becomes one generated class. Children are kept by segment name
// and found in the map of Writer by their joined path; leaves are positions in TextData::entries.
struct Node {
    std::string path;       // "" for the root
    std::string className;
    std::string parentClass;
    std::vector<std::string> childNodes;  // child segment names, in order
    std::vector<size_t> leaves;           // indices of entries, in order
    std::vector<std::string> order;       // segment names in first-seen order (nodes and leaves)
};

// The empty root path adds no dot: "" and "menu" give "menu", then "menu" and "file" give
// "menu.file".
std::string joinPath(const std::string& parent, const std::string& segment) {
    return parent.empty() ? segment : parent + "." + segment;
}

// Prints the tree of one data set. build must return true before header or source is called, and
// should run once, because it adds to the maps and to _postOrder without clearing them. The
// constructor arguments are held by reference and must outlive the object.
class Writer {
public:
    Writer(const TextData& data, const GeneratorOptions& options, std::vector<std::string>& errors)
        : _data(data), _options(options), _errors(errors) {}

    bool build() {
        // The root has the empty path, so a key of one segment such as "title" becomes its leaf
        // without passing through the inner loop.
        _nodes[""] = Node{"", _options.className, "", {}, {}, {}};
        for (size_t e = 0; e < _data.entries.size(); ++e) {
            const Entry& entry = _data.entries[e];
            const auto segments = split(entry.path, '.');
            std::string parent;
            for (size_t s = 0; s + 1 < segments.size(); ++s) {
                const std::string path = joinPath(parent, segments[s]);
                // Finds a text that comes before its group in the file ("a", then "a.b"); the
                // check after the loop finds the reverse order.
                if (_leafPaths.count(path)) {
                    fail(entry, "'" + path + "' is a text and also holds '" + entry.path + "'");
                    return false;
                }
                if (!_nodes.count(path)) {
                    // Class names chain the parent's: with the root class Texts, "menu.file"
                    // becomes TextsMenuFile. The parent's node exists already, since the walk goes
                    // from the root down.
                    _nodes[path] = Node{path, _nodes[parent].className + capitalised(segments[s]),
                                        _nodes[parent].className, {}, {}, {}};
                    _nodes[parent].childNodes.push_back(segments[s]);
                    _nodes[parent].order.push_back(segments[s]);
                }
                parent = path;
            }
            if (_nodes.count(entry.path)) {
                fail(entry, "'" + entry.path + "' is a text and also a group");
                return false;
            }
            _leafPaths.insert(entry.path);
            _nodes[parent].leaves.push_back(e);
            _nodes[parent].order.push_back(segments.back());
        }
        // Clashes of generated names.
        std::map<std::string, std::string> classes;
        // Different paths can lead to one class name: the groups "aB" and "a.b" both add AB to the
        // name of the root class.
        for (const auto& [path, node] : _nodes) {
            auto [it, inserted] = classes.emplace(node.className, path);
            if (!inserted) {
                _errors.push_back("error: groups '" + it->second + "' and '" + path + "' both become class " +
                                  node.className);
                return false;
            }
            std::set<std::string> members;
            for (const auto& segment : node.order) {
                // Compares the names after memberName, so "class" and "class_" in one group are
                // caught: both become class_.
                if (!members.insert(memberName(segment)).second) {
                    _errors.push_back("error: group '" + path + "' has two members named " + memberName(segment));
                    return false;
                }
            }
        }
        // The language enum is written into the same namespace as the classes, so it needs a name
        // of its own.
        if (classes.count(_options.localeType)) {
            _errors.push_back("error: the locale type " + _options.localeType + " clashes with a node class");
            return false;
        }
        // Post-order: a class is declared after every child class it holds by value.
        postOrder("");
        return true;
    }

    // Follows _postOrder, because a class must be complete before its parent holds it by value.
    // The nodes refer to the root only by reference, for which the forward declaration is enough.
    std::string header() const {
        std::ostringstream h;
        const std::string& root = _options.className;
        const std::string& loc = _options.localeType;
        h << "// Generated from " << _options.sourceName << " by text_tree_generator; edit the data file instead.\n"
          << "#pragma once\n\n"
          << "#include <QList>\n#include <QLocale>\n#include <QString>\n#include <QStringList>\n"
          << "#include <QStringView>\n\n#include <optional>\n\n"
          << "namespace " << _options.nameSpace << " {\n\n"
          << "// The languages of the tree; the first is the base language.\n"
          << "enum class " << loc << " {";
        // The enumerators keep the language order, so their values are the indices 0, 1 and so on
        // that the generated forLocale uses on its array.
        for (size_t l = 0; l < _data.languages.size(); ++l) h << (l ? ", " : " ") << _data.languages[l];
        h << " };\n\nclass " << root << ";\n\n";
        for (const auto& path : _postOrder) {
            const Node& node = _nodes.at(path);
            // The root is in _postOrder as well, at the end, but has other members and is written
            // after the loop.
            if (path.empty()) continue;
            h << "// Texts under \"" << path << "\".\n"
              << "class " << node.className << " {\npublic:\n"
              << "    " << node.className << "(const " << node.className << "&) = delete;\n"
              << "    " << node.className << "& operator=(const " << node.className << "&) = delete;\n\n"
              << "    " << loc << " locale() const { return _locale; }\n"
              << "    const " << root << "& root() const { return _root; }\n";
            memberDeclarations(h, node);
            // The node constructor is private, so the parent class has to be a friend to build its
            // child fields.
            h << "\nprivate:\n    friend class " << node.parentClass << ";\n"
              << "    " << node.className << "(const " << root << "& root, " << loc << " locale);\n\n"
              << "    const " << root << "& _root;\n    " << loc << " _locale;\n";
            childFields(h, node);
            h << "};\n\n";
        }
        const Node& top = _nodes.at("");
        h << "// Root of the text tree. One tree exists per language; the current one is chosen once.\n"
          << "class " << root << " {\npublic:\n"
          << "    using Locale = " << loc << ";\n\n"
          << "    " << root << "(const " << root << "&) = delete;\n"
          << "    " << root << "& operator=(const " << root << "&) = delete;\n\n"
          << "    // The tree of one language; both trees live for the whole program.\n"
          << "    static const " << root << "& forLocale(" << loc << " locale);\n"
          << "    // The tree of the current language.\n"
          << "    static const " << root << "& current();\n"
          << "    // The current language: fixed at the first call of current()/currentLocale(), from\n"
          << "    // QLocale::system() unless setCurrentLocale() was called before.\n"
          << "    static " << loc << " currentLocale();\n"
          << "    // Fixes the current language (start-up and tests).\n"
          << "    static void setCurrentLocale(" << loc << " locale);\n"
          << "    // The language for a system locale: the one whose code is the locale's language\n"
          << "    // code (any country or script), otherwise the base language.\n"
          << "    static " << loc << " localeFor(const QLocale& systemLocale);\n"
          << "    static " << loc << " baseLocale();\n"
          << "    static QList<" << loc << "> supportedLocales();\n"
          << "    // The language code (\"" << _data.languages.front() << "\", ...).\n"
          << "    static QString localeCode(" << loc << " locale);\n"
          << "    // Every key path of the tree, in data file order.\n"
          << "    static QStringList keyPaths();\n"
          << "    // The text at a key path as lines (a text: one line; a parameterised text: its\n"
          << "    // pieces joined with \"{name}\" for each parameter); nothing for an unknown path.\n"
          << "    std::optional<QStringList> lookup(QStringView path) const;\n\n"
          << "    " << loc << " locale() const { return _locale; }\n";
        memberDeclarations(h, top);
        h << "\nprivate:\n    explicit " << root << "(" << loc << " locale);\n\n    " << loc << " _locale;\n";
        childFields(h, top);
        h << "};\n\n}  // namespace " << _options.nameSpace << "\n";
        return h.str();
    }

    // Writes constructors and accessors node by node, then the static functions of the root. out
    // is set only on success; a text that is not valid UTF-8 ends the work with an error recorded.
    bool source(std::string& out) {
        std::ostringstream c;
        const std::string& root = _options.className;
        const std::string& loc = _options.localeType;
        const std::string& ns = _options.nameSpace;
        c << "// Generated from " << _options.sourceName << " by text_tree_generator; edit the data file instead.\n"
          << "#include \"" << _options.headerInclude << "\"\n\n#include <atomic>\n\n"
          << "namespace " << ns << " {\n\n";
        // Node constructors and members.
        for (const auto& path : _postOrder) {
            const Node& node = _nodes.at(path);
            if (path.empty()) {
                c << root << "::" << root << "(" << loc << " locale)\n    : _locale(locale)";
            } else {
                c << node.className << "::" << node.className << "(const " << root << "& root, " << loc
                  << " locale)\n    : _root(root), _locale(locale)";
            }
            // The children receive the root while it is still being constructed. That works
            // because the generated constructors only bind the reference and pass it on; they must
            // not call anything through it.
            for (const auto& child : node.childNodes)
                c << ",\n      _" << memberName(child) << "(" << (path.empty() ? "*this" : "root") << ", locale)";
            c << " {}\n\n";
            for (size_t e : node.leaves) {
                if (!leafDefinition(c, node, _data.entries[e])) return false;
            }
        }
        // Root statics.
        c << "namespace {\nstd::atomic<int> chosenLocale{-1};\n}  // namespace\n\n"
          << "const " << root << "& " << root << "::forLocale(" << loc << " locale) {\n"
          << "    static const " << root << " trees[] = {";
        // Each tree is built directly in its array element, which C++17 guarantees for such
        // initialisers and which the deleted copy constructor makes necessary. The root references
        // inside the nodes therefore point at the final object.
        for (size_t l = 0; l < _data.languages.size(); ++l)
            c << (l ? ", " : "") << root << "(" << loc << "::" << _data.languages[l] << ")";
        // In the generated code -1 means that no language is chosen yet. The exchange replaces
        // only -1, so a choice made by another thread in between is kept, and the second load
        // returns it.
        c << "};\n    return trees[static_cast<int>(locale)];\n}\n\n"
          << loc << " " << root << "::currentLocale() {\n"
          << "    int chosen = chosenLocale.load();\n"
          << "    if (chosen < 0) {\n"
          << "        int fromSystem = static_cast<int>(localeFor(QLocale::system()));\n"
          << "        chosenLocale.compare_exchange_strong(chosen, fromSystem);\n"
          << "        chosen = chosenLocale.load();\n    }\n"
          << "    return static_cast<" << loc << ">(chosen);\n}\n\n"
          << "void " << root << "::setCurrentLocale(" << loc << " locale) {\n"
          << "    chosenLocale.store(static_cast<int>(locale));\n}\n\n"
          << "const " << root << "& " << root << "::current() {\n    return forLocale(currentLocale());\n}\n\n"
          << loc << " " << root << "::localeFor(const QLocale& systemLocale) {\n"
          << "    const QString code = QLocale::languageToCode(systemLocale.language());\n";
        // Starts at 1, because the base language is returned anyway when no code matches.
        for (size_t l = 1; l < _data.languages.size(); ++l)
            c << "    if (code == QLatin1String(\"" << _data.languages[l] << "\")) return " << loc
              << "::" << _data.languages[l] << ";\n";
        c << "    return baseLocale();\n}\n\n"
          << loc << " " << root << "::baseLocale() {\n    return " << loc << "::" << _data.languages.front()
          << ";\n}\n\n"
          << "QList<" << loc << "> " << root << "::supportedLocales() {\n    return {";
        for (size_t l = 0; l < _data.languages.size(); ++l)
            c << (l ? ", " : "") << loc << "::" << _data.languages[l];
        c << "};\n}\n\n"
          << "QString " << root << "::localeCode(" << loc << " locale) {\n    switch (locale) {\n";
        for (const auto& lang : _data.languages)
            c << "    case " << loc << "::" << lang << ": return QStringLiteral(\"" << lang << "\");\n";
        // The return after the generated switch covers a value outside the enum.
        c << "    }\n    return QStringLiteral(\"" << _data.languages.front() << "\");\n}\n\n"
          << "QStringList " << root << "::keyPaths() {\n    return {\n";
        // Paths go into the literals unescaped, as the parser admits only identifiers joined by
        // dots.
        for (const auto& entry : _data.entries) c << "        QStringLiteral(\"" << entry.path << "\"),\n";
        c << "    };\n}\n\n"
          << "std::optional<QStringList> " << root << "::lookup(QStringView path) const {\n";
        for (const auto& entry : _data.entries) {
            std::string accessor;
            // "menu.open" gives "menu().open()."; the three pop_back calls then remove the last
            // "().", because the final parentheses are written below with their arguments.
            for (const auto& segment : split(entry.path, '.')) accessor += memberName(segment) + "().";
            accessor.pop_back();
            accessor.pop_back();
            accessor.pop_back();
            c << "    if (path == QStringView(u\"" << entry.path << "\")) return ";
            if (entry.kind == EntryKind::text) {
                c << "QStringList{" << accessor << "()};\n";
            } else if (entry.kind == EntryKind::list) {
                c << accessor << "();\n";
            } else {
                c << "QStringList{" << accessor << "(";
                // Each parameter is given its own name in braces, so "Hello " {name} comes back
                // from lookup as "Hello {name}".
                for (size_t p = 0; p < entry.parameters.size(); ++p)
                    c << (p ? ", " : "") << "QStringLiteral(\"{" << entry.parameters[p] << "}\")";
                c << ")};\n";
            }
        }
        c << "    return std::nullopt;\n}\n\n}  // namespace " << ns << "\n";
        out = c.str();
        return true;
    }

private:
    // Names the line of the entry's keyword, since the lines of the single translations are not
    // kept.
    void fail(const Entry& entry, const std::string& message) {
        _errors.push_back(_options.sourceName + ":" + std::to_string(entry.line) + ": error: " + message);
    }

    // Adds a path after its children, so "menu.file" comes before "menu" and the root, "", comes
    // last.
    void postOrder(const std::string& path) {
        for (const auto& child : _nodes.at(path).childNodes) postOrder(joinPath(path, child));
        _postOrder.push_back(path);
    }

    // Used for the declaration with an empty qualifier and for the definition with one such as
    // "TextsMenu::", which keeps the two alike. Only the last path segment names the function; the
    // class stands for the rest.
    std::string signature(const Entry& entry, const std::string& qualifier) const {
        const auto segments = split(entry.path, '.');
        const std::string name = qualifier + memberName(segments.back());
        switch (entry.kind) {
        case EntryKind::text: return "QString " + name + "() const";
        case EntryKind::list: return "QStringList " + name + "() const";
        case EntryKind::param: {
            std::string s = "QString " + name + "(";
            for (size_t p = 0; p < entry.parameters.size(); ++p)
                s += (p ? ", " : "") + std::string("const QString& ") + memberName(entry.parameters[p]);
            return s + ") const";
        }
        }
        return {};
    }

    // Children get inline accessors that return a reference to the field written by childFields.
    // Leaves are only declared here; leafDefinition writes their bodies into the source.
    void memberDeclarations(std::ostringstream& h, const Node& node) const {
        if (!node.childNodes.empty()) h << "\n";
        for (const auto& child : node.childNodes) {
            const Node& c = _nodes.at(joinPath(node.path, child));
            h << "    const " << c.className << "& " << memberName(child) << "() const { return _"
              << memberName(child) << "; }\n";
        }
        if (!node.leaves.empty()) h << "\n";
        for (size_t e : node.leaves) {
            const Entry& entry = _data.entries[e];
            if (entry.kind == EntryKind::list) h << "    // A new list on every call.\n";
            h << "    " << signature(entry, "") << ";\n";
        }
    }

    // The fields come in childNodes order, the same order as the constructor initialisers that
    // source writes.
    void childFields(std::ostringstream& h, const Node& node) const {
        for (const auto& child : node.childNodes)
            h << "    " << _nodes.at(joinPath(node.path, child)).className << " _" << memberName(child) << ";\n";
    }

    // Turns a text into a QStringLiteral expression. On invalid UTF-8 it records the error under
    // the entry's path and leaves out unchanged; the callers pass the false on up to
    // generateTextTree.
    bool literal(const std::string& text, const Entry& entry, std::string& out) {
        std::string body;
        if (!escapeForLiteral(text, body)) {
            fail(entry, "'" + entry.path + "' is not valid UTF-8");
            return false;
        }
        out = "QStringLiteral(u\"" + body + "\")";
        return true;
    }

    // The statements that produce one language's value.
    bool languageBody(std::ostringstream& c, const Entry& entry, size_t l, const std::string& indent) {
        std::string lit;
        if (entry.kind == EntryKind::text) {
            if (!literal(entry.strings[l].front(), entry, lit)) return false;
            c << indent << "return " << lit << ";\n";
        } else if (entry.kind == EntryKind::list) {
            c << indent << "return QStringList{";
            for (size_t i = 0; i < entry.strings[l].size(); ++i) {
                if (!literal(entry.strings[l][i], entry, lit)) return false;
                c << (i ? ", " : "") << lit;
            }
            c << "};\n";
        } else {
            // A text with parameters is put together at run time, one += per piece: "Hi " {name}
            // gives two. Empty text pieces write no statement.
            c << indent << "QString text;\n";
            for (const auto& piece : entry.pieces[l]) {
                if (piece.isParameter) {
                    c << indent << "text += " << memberName(piece.value) << ";\n";
                } else if (!piece.value.empty()) {
                    if (!literal(piece.value, entry, lit)) return false;
                    c << indent << "text += " << lit << ";\n";
                }
            }
            c << indent << "return text;\n";
        }
        return true;
    }

    bool leafDefinition(std::ostringstream& c, const Node& node, const Entry& entry) {
        c << signature(entry, node.className + "::") << " {\n";
        // Languages from index 1 on get a case each; the value of the base language follows the
        // switch. So the generated function returns on every path, also for an unexpected locale.
        // With a single language no switch is needed.
        if (_data.languages.size() > 1) {
            c << "    switch (_locale) {\n";
            for (size_t l = 1; l < _data.languages.size(); ++l) {
                c << "    case " << _options.localeType << "::" << _data.languages[l] << ": {\n";
                if (!languageBody(c, entry, l, "        ")) return false;
                c << "    }\n";
            }
            c << "    default:\n        break;\n    }\n";
        }
        if (!languageBody(c, entry, 0, "    ")) return false;
        c << "}\n\n";
        return true;
    }

    const TextData& _data;
    const GeneratorOptions& _options;
    std::vector<std::string>& _errors;
    // Groups by full path. A std::map keeps references to its nodes valid while others are added,
    // and gives build a fixed order for reporting clashes.
    std::map<std::string, Node> _nodes;
    // Full paths of the entries handled so far, used to refuse a group below a text.
    std::set<std::string> _leafPaths;
    // Filled at the end of build; header and source read it.
    std::vector<std::string> _postOrder;
};

}  // namespace

// Expects data from a parseTextData run without errors: the language list must not be empty,
// because header and source call front() on it. When a check fails the result is nullopt and the
// reason is added to errors.
std::optional<GeneratedFiles> generateTextTree(const TextData& data, const GeneratorOptions& options,
                                               std::vector<std::string>& errors) {
    Writer writer(data, options, errors);
    if (!writer.build()) return std::nullopt;
    GeneratedFiles files;
    // header has no failure to report, as it prints names and no translated text; source converts
    // the texts and can fail.
    files.header = writer.header();
    if (!writer.source(files.source)) return std::nullopt;
    return files;
}

}  // namespace texttree
