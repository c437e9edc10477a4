#include "HostApplication.h"
#include "HostProgram.h"
#include "platform/CommandLine.h"
#include "platform/HeapSettings.h"

int main(int argc, char** argv) {
    host::platform::HeapSettings::apply();
    // The arguments for `app` come from the raw command line, checked as UTF-8.
    auto arguments = host::platform::CommandLine::appArguments(argc, argv);
    // The application object keeps a failing event handler from ending the process.
    host::HostApplication application(argc, argv);
    // The program's version record.
    QCoreApplication::setApplicationName(QStringLiteral("Korvane Ostrel"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0+2850"));
    return host::HostProgram::runWithAppArguments(QCoreApplication::applicationDirPath(), std::move(arguments));
}
