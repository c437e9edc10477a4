#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace hostprocess {

using namespace std::chrono_literals;

// Each step waits at most this long for what it expects; the step ends as soon as it comes.
constexpr std::chrono::milliseconds kStepBound = 150s;

// The program korvane-ostrel run as a process of its own on the test's X server, with the
// window probe (tools/window_probe) under it: the test finds the program's controls by
// objectName through the probe, clicks and types through the X server, and reads what the
// program says on standard output, line by line as it comes.
class ProgramProcess {
public:
    ProgramProcess() = default;
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Starts the program with `environment`; the probe is added to its LD_PRELOAD (after the
    // libraries already named there). False when it did not start.
    bool start(QProcessEnvironment environment, const QStringList& preload = {});

    // The index of the first line of standard output from `from` on that `wanted` takes,
    // once it has come; nullopt when the process ended or the bound passed first.
    std::optional<int> waitForLine(const std::function<bool(const QString&)>& wanted, int from = 0,
                                   std::chrono::milliseconds bound = kStepBound);
    // The same for a line equal to `line`.
    std::optional<int> waitFor(const QString& line, int from = 0, std::chrono::milliseconds bound = kStepBound);

    // Asks the probe and returns its answer (without "probe: "); empty when none came.
    QString ask(const QString& question, const QString& answerStart);
    // The screen point of the visible widget `name` (the probe's "find").
    std::optional<QPoint> where(const QString& name);
    // A left click through the X server at the centre of the visible widget `name`.
    bool click(const QString& name);
    // A left click on the button showing `text` in the visible window `window`.
    bool clickButton(const QString& window, const QString& text);
    // Returns once the program's event loop has turned twice since the call: input that
    // reached the program before the call has been handled.
    bool settle();

    // Waits for the process to end by itself; false when it did not within `bound`.
    bool waitForExit(std::chrono::milliseconds bound = kStepBound);
    // Ends the process (used when a test gives up on it).
    void kill();

    const QStringList& lines() const { return _lines; }
    int lineCount() const { return static_cast<int>(_lines.size()); }
    QString standardError() const { return QString::fromUtf8(_errors); }
    QString transcript() const;
    int exitCode() const { return _process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return _process.exitStatus(); }
    bool running() const { return _process.state() != QProcess::NotRunning; }

private:
    void readOutput();

    QProcess _process;
    QStringList _lines;
    QByteArray _partial;
    QByteArray _errors;
    int _pings = 0;
};

}  // namespace hostprocess
