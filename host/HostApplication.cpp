/*
 * Passes event delivery through one try block, so a throwing handler yields false instead of
 * unwinding into Qt's event loop.
 */
#include "HostApplication.h"

#include <cstdio>
#include <exception>

namespace host {

HostApplication::HostApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool HostApplication::notify(QObject* receiver, QEvent* event) {
    return guarded([&] { return QApplication::notify(receiver, event); }, _report);
}

bool HostApplication::guarded(const std::function<bool()>& deliver, const Report& report) {
    // Holds a copy of the text, since the caught exception is gone by the time it is printed and
    // reported below.
    QString what;
    try {
        return deliver();
    } catch (const std::exception& error) {
        what = QString::fromUtf8(error.what());
    } catch (...) {
        what = QStringLiteral("unknown failure");
    }
    std::printf("korvane-ostrel: an event handler failed: %s\n", qPrintable(what));
    std::fflush(stdout);
    if (report) {
        // The report is outside code and may throw too; that must not escape the guard either.
        try {
            report(what);
        } catch (...) {
            std::printf("korvane-ostrel: the failure could not be reported\n");
            std::fflush(stdout);
        }
    }
    return false;
}

HostApplication* HostApplication::instance() { return dynamic_cast<HostApplication*>(QCoreApplication::instance()); }

}  // namespace host
