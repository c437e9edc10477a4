#pragma once

#include <QDateTime>
#include <QString>

namespace app {

// Local times as the scan-log recording uses them.
class DateTimeExtension {
public:
    // "yyyy_MM_dd_HH_mm_ss" in local time (scan-log file names).
    static QString format(const QDateTime& time);
    // Whether the whole minutes from the time until now (truncated) are at least the given ones.
    static bool isOverTime(const QDateTime& time, int minutes);
    static bool isOverTime(const QDateTime& time, int minutes, const QDateTime& now);
};

}  // namespace app
