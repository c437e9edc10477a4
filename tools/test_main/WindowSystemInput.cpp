/*
 * Sends keys, text and clicks to the X server by running the xdotool program once per call and
 * waiting for it to exit. The public functions only build an argument list; runXdotool runs it and
 * turns a failed start, a timeout, a crash or a non-zero exit code into one false result. No state
 * is kept between calls.
 */
#include "WindowSystemInput.h"

#include <QProcess>

#include <cstdio>

namespace ko_test {

namespace {

// xdotool exits once the server has the events; a minute is room for a loaded machine.
bool runXdotool(const QStringList& arguments, QByteArray* output = nullptr) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    // Each wait has its own 60000 ms, so a call can block for up to two minutes. When the program
    // does not start, the second wait is skipped.
    const bool finished = tool.waitForStarted(60000) && tool.waitForFinished(60000);
    if (!finished || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        std::printf("xdotool %s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
                    tool.readAllStandardError().constData());
        std::fflush(stdout);
        return false;
    }
    if (output) *output = tool.readAllStandardOutput();
    return true;
}

}  // namespace

bool pressKeys(const QStringList& keys) {
    return runXdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("20")} + keys);
}

bool typeText(const QString& text) {
    return runXdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

bool clickAt(QPoint global) {
    return runXdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
}

bool doubleClickAt(QPoint global) {
    return runXdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                       QStringLiteral("40"), QStringLiteral("1")});
}

unsigned long activeXWindow() {
    QByteArray output;
    // 0 also results from output that is not a number, since toULong gives 0 then.
    if (!runXdotool({QStringLiteral("getactivewindow")}, &output)) return 0;
    return output.trimmed().toULong();
}

QString xdotool(const QStringList& arguments) {
    QByteArray output;
    if (!runXdotool(arguments, &output)) return {};
    return QString::fromLatin1(output).trimmed();
}

}  // namespace ko_test
