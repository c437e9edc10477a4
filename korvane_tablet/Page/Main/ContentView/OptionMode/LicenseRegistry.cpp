/*
 * Turns the licence folder into data for display in two steps. First entries() reads the index and
 * passes each text file through paragraphs(); then group() gathers the resulting entries under
 * their package names. The functions keep no state, and problems with files lead to fewer entries
 * or empty texts instead of errors.
 */
#include "Page/Main/ContentView/OptionMode/LicenseRegistry.h"

#include <algorithm>

#include <QDir>
#include <QFile>

namespace app {

std::vector<LicenseEntry> LicenseRegistry::entries(const QString& assetFolder) {
    std::vector<LicenseEntry> result;
    const QDir folder(QDir(assetFolder).filePath(QStringLiteral("licenses")));
    QFile index(folder.filePath(QStringLiteral("index.txt")));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) return result;
    const QStringList lines = QString::fromUtf8(index.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // Skips lines without a tab or a package name, including the empty piece that follows a
        // final line break.
        if (fields.size() < 2 || fields[0].trimmed().isEmpty()) continue;
        LicenseEntry entry;
        entry.packages = fields[0].split(QLatin1Char(','), Qt::SkipEmptyParts);
        // Only a plain file name inside the licence folder is read.
        const QString name = fields[1].trimmed();
        if (!name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String("..")) {
            QFile text(folder.filePath(name));
            if (text.open(QIODevice::ReadOnly)) entry.paragraphs = paragraphs(QString::fromUtf8(text.readAll()));
        }
        // The third field is optional; without it the library list stays empty.
        if (fields.size() > 2) entry.libraries = fields[2].split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The entry is kept even when its text was refused or could not be opened, so the package
        // still appears.
        result.push_back(std::move(entry));
    }
    return result;
}

LicenseRegistry::LicenseMap LicenseRegistry::group(const std::vector<LicenseEntry>& entries) {
    LicenseMap map;
    for (const LicenseEntry& entry : entries) {
        for (const QString& package : entry.packages) {
            // Names are compared exactly, so "Foo" and "foo" remain two packages. An entry
            // covering several packages has its text added to each of them.
            auto it = std::find_if(map.begin(), map.end(), [&](const auto& p) { return p.first == package; });
            if (it == map.end()) {
                map.emplace_back(package, QList<QList<LicenseParagraph>>());
                // Appending may move the vector's storage and invalidate the old iterator, so it
                // is taken again.
                it = std::prev(map.end());
            }
            it->second.append(entry.paragraphs);
        }
    }
    // The stable sort keeps names that differ only in case in the order they were first seen. The
    // comparison is by UTF-16 code units, so the order does not depend on the locale.
    std::stable_sort(map.begin(), map.end(), [](const auto& a, const auto& b) {
        return a.first.toLower().toStdU16String() < b.first.toLower().toStdU16String();
    });
    return map;
}

QList<LicenseParagraph> LicenseRegistry::paragraphs(const QString& text) {
    QList<LicenseParagraph> result;
    QStringList block;
    bool allIndented = true;
    // Closes the collected block as one paragraph and resets the state for the next; an empty
    // block adds nothing, so several blank lines in a row act as one. The lines " a", " ." and "
    // b" become "a", an empty line and "b", with indent 1.
    const auto flush = [&] {
        if (block.isEmpty()) return;
        QStringList lines;
        for (const QString& line : block) {
            // Continuation lines of a field start with one blank, which is not text.
            QString shown = line.front().isSpace() ? line.mid(1) : line;
            if (shown.trimmed() == QLatin1String(".")) shown.clear();
            lines.append(shown);
        }
        result.append({lines.join(QLatin1Char('\n')), allIndented ? 1 : 0});
        block.clear();
        allIndented = true;
    };
    QString normalised = text;
    // The text file is opened without newline translation, so Windows line ends are unified here
    // before splitting.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& line : normalised.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            flush();
            continue;
        }
        // A single line starting at the margin gives the whole paragraph indent 0. Blank lines
        // were handled above, so front() always has a character to look at.
        if (!line.front().isSpace()) allIndented = false;
        block.append(line);
    }
    // The last paragraph need not be followed by a blank line.
    flush();
    return result;
}

}  // namespace app
