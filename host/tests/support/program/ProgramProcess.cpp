/*
 * Runs the program as a child process and turns its standard output into a growing list of lines
 * that the waits search. start sets up the environment and connects the output signals; from then
 * on readOutput fills _lines while an event loop runs. Questions go to the probe over standard
 * input, and their answers come back among the same lines. Each question therefore notes the line
 * count before it writes and searches from there, so an older answer is not taken for the new one.
 * Clicks use the screen coordinates from such an answer.
 */
#include "support/program/ProgramProcess.h"

#include <QEventLoop>
#include <QPoint>
#include <QTimer>

#include "WindowSystemInput.h"

namespace hostprocess {

ProgramProcess::~ProgramProcess() { kill(); }

bool ProgramProcess::start(QProcessEnvironment environment, const QStringList& preload) {
    QStringList libraries = preload;
    // The value is built from `preload` with the probe last, and replaces an LD_PRELOAD that
    // `environment` already has.
    libraries << QStringLiteral(KO_WINDOW_PROBE_PATH);
    environment.insert(QStringLiteral("LD_PRELOAD"), libraries.join(QLatin1Char(':')));
    environment.insert(QStringLiteral("KO_WINDOW_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The sanitizer's runtime (in the sanitizer build) comes after the preloaded libraries
    // here: its check of the order is off for this process only.
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // Options already set stay in front: "a=1" becomes "a=1:verify_asan_link_order=0".
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
                           QStringLiteral("verify_asan_link_order=0"));
    // The allocations system libraries keep for the life of the process.
    QStringList leaks = environment.value(QStringLiteral("LSAN_OPTIONS")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A suppression file named by the caller's environment is dropped, so the program's own list
    // is the one in force; the other options are kept.
    leaks.removeIf([](const QString& option) { return option.startsWith(QStringLiteral("suppressions=")); });
    leaks.prepend(QStringLiteral("suppressions=" KO_PROGRAM_LEAKS_PATH));
    environment.insert(QStringLiteral("LSAN_OPTIONS"), leaks.join(QLatin1Char(':')));
    _process.setProcessEnvironment(environment);
    // Connected before the start, so the first output is collected too.
    QObject::connect(&_process, &QProcess::readyReadStandardOutput, &_process, [this] { readOutput(); });
    QObject::connect(&_process, &QProcess::readyReadStandardError, &_process,
                     [this] { _errors += _process.readAllStandardError(); });
    _process.start(QStringLiteral(KO_PROGRAM_PATH), {});
    return _process.waitForStarted(60000);
}

// Cuts the bytes read so far into lines. A tail without its newline stays in _partial: after
// "ab\ncd" the line "ab" is added and "cd" waits for the rest. Decoding only whole lines keeps a
// UTF-8 character that is split between two reads intact.
void ProgramProcess::readOutput() {
    _partial += _process.readAllStandardOutput();
    for (qsizetype end = _partial.indexOf('\n'); end >= 0; end = _partial.indexOf('\n')) {
        _lines << QString::fromUtf8(_partial.left(end));
        _partial.remove(0, end + 1);
    }
}

std::optional<int> ProgramProcess::waitForLine(const std::function<bool(const QString&)>& wanted, int from,
                                               std::chrono::milliseconds bound) {
    const auto found = [&]() -> std::optional<int> {
        for (int i = from; i < _lines.size(); ++i) {
            if (wanted(_lines.at(i))) return i;
        }
        return std::nullopt;
    };
    // The line may have come before the call; then no event loop is run.
    if (auto index = found()) return index;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto check = [&] {
        if (found()) loop.quit();
    };
    // Queued, so the check runs after the direct connection made in start has put the new output
    // into _lines.
    const auto more = QObject::connect(&_process, &QProcess::readyReadStandardOutput, &loop, check, Qt::QueuedConnection);
    const auto ended = QObject::connect(&_process, &QProcess::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    // A process that has already ended sends no finished signal, and the loop would run for the
    // whole bound.
    if (running()) {
        limit.start(bound);
        loop.exec();
    }
    QObject::disconnect(more);
    QObject::disconnect(ended);
    // The last output may have come together with the end of the process, so it is read and
    // searched once more.
    readOutput();
    return found();
}

std::optional<int> ProgramProcess::waitFor(const QString& line, int from, std::chrono::milliseconds bound) {
    return waitForLine([&](const QString& seen) { return seen == line; }, from, bound);
}

QString ProgramProcess::ask(const QString& question, const QString& answerStart) {
    const int from = lineCount();
    _process.write((question + QLatin1Char('\n')).toUtf8());
    const QString prefix = QStringLiteral("probe: ") + answerStart;
    const auto index = waitForLine([&](const QString& line) { return line.startsWith(prefix); }, from);
    // The 7 characters of "probe: " are cut off: "probe: pong 3" becomes "pong 3".
    return index ? _lines.at(*index).mid(7) : QString();
}

// The coordinates are the last two words of the answer, as in "at ok 10 20". A "none" answer does
// not match the expected start, so for a widget that is not visible the wait goes on until the
// bound or the end of the process.
std::optional<QPoint> ProgramProcess::where(const QString& name) {
    const QString answer = ask(QStringLiteral("find ") + name, QStringLiteral("at ") + name + QLatin1Char(' '));
    const QStringList parts = answer.split(QLatin1Char(' '));
    if (parts.size() < 4) return std::nullopt;
    return QPoint(parts.at(parts.size() - 2).toInt(), parts.at(parts.size() - 1).toInt());
}

// Takes "none" as an answer too, so a missing widget fails at once. "probe: at ok 10 20" has five
// words with the point in words 3 and 4, counted from 0; "probe: none ok" has three. The name must
// hold no space, as it would shift these positions.
bool ProgramProcess::click(const QString& name) {
    const int from = lineCount();
    _process.write((QStringLiteral("find ") + name + QLatin1Char('\n')).toUtf8());
    const auto index = waitForLine(
        [&](const QString& line) {
            return line.startsWith(QStringLiteral("probe: at ") + name + QLatin1Char(' ')) ||
                   line == QStringLiteral("probe: none ") + name;
        },
        from);
    if (!index) return false;
    const QStringList parts = _lines.at(*index).split(QLatin1Char(' '));
    if (parts.size() < 5) return false;
    return ko_test::clickAt(QPoint(parts.at(3).toInt(), parts.at(4).toInt()));
}

bool ProgramProcess::clickButton(const QString& window, const QString& text) {
    const QString name = window + QLatin1Char('/') + text;
    const int from = lineCount();
    _process.write((QStringLiteral("button ") + window + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
    const auto index = waitForLine(
        [&](const QString& line) {
            return line.startsWith(QStringLiteral("probe: at ") + name + QLatin1Char(' ')) ||
                   line == QStringLiteral("probe: none ") + name;
        },
        from);
    // The button's text may hold spaces, so the number of words cannot tell the two answers apart,
    // and the point is read from the end of the line.
    if (!index || _lines.at(*index).startsWith(QStringLiteral("probe: none "))) return false;
    const QStringList parts = _lines.at(*index).split(QLatin1Char(' '));
    return ko_test::clickAt(QPoint(parts.at(parts.size() - 2).toInt(), parts.at(parts.size() - 1).toInt()));
}

// The second ping is written only after the first is answered, which makes two separate round
// trips. Each carries a new number, so a pong belongs to its own ping.
bool ProgramProcess::settle() {
    for (int turn = 0; turn < 2; ++turn) {
        const QString token = QString::number(++_pings);
        if (ask(QStringLiteral("ping ") + token, QStringLiteral("pong ") + token).isEmpty()) return false;
    }
    return true;
}

bool ProgramProcess::waitForExit(std::chrono::milliseconds bound) {
    if (running()) {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&_process, &QProcess::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        limit.start(bound);
        if (running()) loop.exec();
    }
    // Collects what the process wrote just before it ended, so the transcript and standardError
    // have it.
    readOutput();
    _errors += _process.readAllStandardError();
    return !running();
}

// Does nothing once the process has ended, so a test may call it and the destructor may call it
// again.
void ProgramProcess::kill() {
    if (!running()) return;
    _process.kill();
    _process.waitForFinished(60000);
}

QString ProgramProcess::transcript() const {
    QStringList shown;
    for (const QString& line : _lines) {
        // The probe's own answers say little about what went wrong.
        if (!line.startsWith(QStringLiteral("probe: at ")) && !line.startsWith(QStringLiteral("probe: pong "))) shown << line;
    }
    return shown.join(QLatin1Char('\n')) + QStringLiteral("\n--- standard error (tail) ---\n") +
           QString::fromUtf8(_errors.right(60000));
}

}  // namespace hostprocess
