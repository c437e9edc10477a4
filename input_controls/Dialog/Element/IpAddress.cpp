/*
 * Checks and rewrites IPv4 addresses held as text, without keeping any state. Checking, tidying
 * and padding split the text at its dots, while reading the padded form back works on runs of
 * digits. The rewriting functions do not validate, so a caller that needs a real address must ask
 * isValid itself.
 */
#include "Dialog/Element/IpAddress.h"

#include <QStringList>

namespace inputs {

namespace {

// Compared by range because QChar::isDigit also accepts the digits of other scripts.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A part of zeros keeps one digit: "000" becomes "0".
QString stripZeros(const QString& part) {
    if (part.size() > 1 && part.startsWith(QLatin1Char('0'))) return QString::number(part.toInt());
    return part;
}

}  // namespace

bool IpAddress::isValid(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const QString& part = parts[i];
        if (part.isEmpty() || part.size() > 3) return false;
        for (QChar c : part) {
            if (!isAsciiDigit(c)) return false;
        }
        const int value = part.toInt();
        if (value > 255) return false;
        if (i == 0) {
            if (value < 1) return false;
            // Values below 1 are already refused, so this concerns parts such as "010"; "001" and
            // "012" pass.
            if (part.startsWith(QLatin1Char('0')) && part.endsWith(QLatin1Char('0'))) return false;
        }
    }
    return true;
}

QString IpAddress::withoutLeadingZeros(const QString& text) {
    QStringList parts = text.split(QLatin1Char('.'));
    for (QString& part : parts) part = stripZeros(part);
    return parts.join(QLatin1Char('.'));
}

QString IpAddress::toZeroPadded(const QString& address) {
    QString stored;
    for (const QString& part : address.split(QLatin1Char('.'))) stored += part.rightJustified(3, QLatin1Char('0'));
    return stored;
}

QString IpAddress::fromZeroPadded(const QString& stored) {
    QStringList parts;
    int i = 0;
    const int n = static_cast<int>(stored.size());
    while (i < n) {
        if (!isAsciiDigit(stored[i])) {
            ++i;
            continue;
        }
        // Stops after three digits, so "192168000010" is cut into 192, 168, 000 and 010.
        int j = i;
        while (j < n && j - i < 3 && isAsciiDigit(stored[j])) ++j;
        parts << stripZeros(stored.mid(i, j - i));
        i = j;
    }
    return parts.join(QLatin1Char('.'));
}

QString IpAddress::keepAddressCharacters(const QString& text, int maxLength) {
    QString kept;
    for (QChar c : text) {
        if (isAsciiDigit(c) || c == QLatin1Char('.')) kept += c;
    }
    // Cut after filtering, so dropped characters do not use up the length.
    return kept.left(maxLength);
}

}  // namespace inputs
