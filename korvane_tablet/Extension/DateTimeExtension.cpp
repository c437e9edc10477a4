/*
 * Formats local time stamps and tests elapsed time against a limit in minutes.
 */
#include "Extension/DateTimeExtension.h"

namespace app {

QString DateTimeExtension::format(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy_MM_dd_HH_mm_ss"));
}

bool DateTimeExtension::isOverTime(const QDateTime& time, int minutes) {
    return isOverTime(time, minutes, QDateTime::currentDateTime());
}

bool DateTimeExtension::isOverTime(const QDateTime& time, int minutes, const QDateTime& now) {
    const qint64 microseconds = time.msecsTo(now) * 1000;
    // Integer division truncates: 119 seconds give 1 minute, which reaches a limit of 1 but not 2.
    const qint64 wholeMinutes = microseconds / 60'000'000;
    return wholeMinutes >= minutes;
}

}  // namespace app
