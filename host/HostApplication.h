#pragma once

#include <QApplication>
#include <QString>

#include <functional>

namespace host {

// The process's application object. An exception that escapes the handler of an event (a
// screen's slot, timer or input handler in `app`) ends here instead of ending the process:
// one line goes to standard output, the report function gets the failure's text (the main
// window hands it on to `app`, which shows its error dialog), the event counts as not handled
// and the event loop goes on.
class HostApplication : public QApplication {
public:
    using Report = std::function<void(const QString& what)>;

    HostApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // An empty function reports nothing beyond the output line.
    void setReport(Report report) { _report = std::move(report); }

    // The guard itself: runs `deliver` and gives its result; an exception from it is printed
    // and reported, and gives false.
    static bool guarded(const std::function<bool()>& deliver, const Report& report);

    // The running application, when it is a HostApplication.
    static HostApplication* instance();

private:
    Report _report;
};

}  // namespace host
