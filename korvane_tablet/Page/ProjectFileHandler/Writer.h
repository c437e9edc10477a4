#pragma once

#include <QString>

#include <QCoroTask>

namespace app {

class HardwareAccessor;

// The host side of saving a project: the save dialog and the whole-file write.
class Writer {
public:
    explicit Writer(HardwareAccessor& hardware) : _hardware(hardware) {}

    // The chosen path, "" when cancelled.
    QCoro::Task<QString> showSaveDialog();
    // Replaces the file with the text; true when written.
    QCoro::Task<bool> writePlom(QString path, QString text);

private:
    HardwareAccessor& _hardware;
};

}  // namespace app
