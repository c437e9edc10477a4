#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// One paragraph of a licence text; indent -1 marks a centred heading.
struct LicenseParagraph {
    QString text;
    int indent = 0;

    bool operator==(const LicenseParagraph&) const = default;
};

// One licence text as delivered: the packages it covers, its paragraphs and the
// shared libraries of the program that it was collected for.
struct LicenseEntry {
    QStringList packages;
    QList<LicenseParagraph> paragraphs;
    QStringList libraries;
};

}  // namespace app
