#pragma once

#include <map>
#include <vector>

#include <QList>
#include <QString>

#include "Page/Main/ContentView/OptionMode/LicenseParagraph.h"

namespace app {

// The licences of every package the program ships or links, collected at build time
// from the installed packages into the asset folder's "licenses": an index
// ("licenses/index.txt", one line per licence text: package, text file, libraries, tab
// separated) and one text file per licence.
class LicenseRegistry {
public:
    // Package name (ordered by its lower-case form) to its licence texts, in delivery
    // order.
    using LicenseMap = std::vector<std::pair<QString, QList<QList<LicenseParagraph>>>>;

    // Every entry of the index under the asset folder, in index order; an unreadable
    // text file gives an entry without paragraphs, a missing index none.
    static std::vector<LicenseEntry> entries(const QString& assetFolder);
    // Groups entries by package: each package's texts in delivery order, packages
    // ordered by their lower-case names.
    static LicenseMap group(const std::vector<LicenseEntry>& entries);
    // Paragraphs of a licence file: blank lines separate paragraphs; a paragraph whose
    // lines are all indented is indented one level (a Debian continuation), and a
    // lone "." stands for an empty line.
    static QList<LicenseParagraph> paragraphs(const QString& text);

    LicenseRegistry() = delete;
};

}  // namespace app
