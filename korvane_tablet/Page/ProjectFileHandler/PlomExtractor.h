#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

#include <QCoroTask>

#include "File/Plom/PlomContents.h"

namespace app {

class HardwareAccessor;
class IProjectFileTarget;
class PlomNotifier;

// Lets the user choose a project file, reads it through the host and checks it.
// Every file is parsed into contents of its own.
class PlomExtractor {
public:
    PlomExtractor(HardwareAccessor& hardware, IProjectFileTarget& target, QPointer<QWidget> context)
        : _hardware(hardware), _target(target), _context(context) {}

    // True when a project text was chosen, read, checked and parsed; its contents
    // are then in contents(). An Open makes the chosen file the project path only
    // when it was read; a file that could not be read, or was not a project file,
    // leaves the project path as it was (its error shown). An Import never changes
    // the project path.
    QCoro::Task<bool> perform(PlomNotifier& notifier, bool isImport = false);

    std::optional<qor::PlomContents>& contents() { return _contents; }

private:
    QCoro::Task<> showError(QString line, std::optional<QString> key);

    HardwareAccessor& _hardware;
    IProjectFileTarget& _target;
    std::optional<qor::PlomContents> _contents;
    QPointer<QWidget> _context;
};

}  // namespace app
