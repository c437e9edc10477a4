/*
 * Passes the save dialog and the file write straight to the hardware accessor and returns its
 * answers unchanged.
 */
#include "Page/ProjectFileHandler/Writer.h"

#include "Hardware/HardwareAccessor.h"

namespace app {

QCoro::Task<QString> Writer::showSaveDialog() {
    co_return co_await _hardware.showSaveDialog();
}

QCoro::Task<bool> Writer::writePlom(QString path, QString text) {
    co_return co_await _hardware.write(std::move(path), std::move(text));
}

}  // namespace app
