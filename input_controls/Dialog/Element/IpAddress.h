#pragma once

#include <optional>

#include <QString>

namespace inputs {

// IPv4 address text rules of the IP field.
class IpAddress {
public:
    // Four dot-separated parts of one to three digits; the first 1-255, the
    // others 0-255; a first part that begins with "0" must not end with "0".
    static bool isValid(const QString& text);

    // Each part of more than one character that begins with "0" written as its
    // number ("192.168.000.010" -> "192.168.0.10").
    static QString withoutLeadingZeros(const QString& text);

    // Stored form for zero-padding settings: each part padded to three digits,
    // joined without dots ("10.0.0.1" -> "010000000001").
    static QString toZeroPadded(const QString& address);

    // Shown form of a zero-padded setting: every run of one to three digits,
    // leading zeros removed, joined with "." ("192168000010" -> "192.168.0.10").
    static QString fromZeroPadded(const QString& stored);

    // Keeps only digits and '.', at most `maxLength` characters.
    static QString keepAddressCharacters(const QString& text, int maxLength = 15);
};

}  // namespace inputs
