#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "HostPlatform.h"

namespace host {

// The process: prepares the console, opens the main window (which loads `app`
// from the data folder beside the executable and binds the native services),
// switches the input method off on its keys, and runs the event loop. Returns the
// process exit code: 1 when the main window or the engine view cannot be created
// (`app` missing or giving no root widget), otherwise 0 when the window is closed.
class HostProgram {
public:
    // The data folder, resolved against the executable's folder (never the
    // working directory).
    static QString dataFolder(const QString& executableFolder);

    // The arguments handed to `app`: UTF-8, without the program path.
    static std::vector<std::string> appArguments(const QStringList& processArguments);

    // Needs a QApplication. `executableFolder` is where data/ is looked for.
    static int run(const QString& executableFolder, const QStringList& processArguments,
                   const HostPlatform& platform = {});
    // The same with the arguments for `app` already taken from the command line.
    static int runWithAppArguments(const QString& executableFolder, std::vector<std::string> appArguments,
                                   const HostPlatform& platform = {});
};

}  // namespace host
