#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace host {

// The process: loads `app` from the data folder beside the executable, opens the
// main window and runs the event loop. Returns the process exit code: 1 when
// `app` cannot be loaded or started, otherwise 0 when the window is closed.
class HostProgram {
public:
    // The data folder, resolved against the executable's folder (never the
    // working directory).
    static QString dataFolder(const QString& executableFolder);

    // The arguments handed to `app`: UTF-8, without the program path.
    static std::vector<std::string> appArguments(const QStringList& processArguments);

    // Needs a QApplication. `executableFolder` is where data/ is looked for.
    static int run(const QString& executableFolder, const QStringList& processArguments);
};

}  // namespace host
