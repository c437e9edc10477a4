/*
 * Points three host operations at a HardwareAccessor. Only its address is captured, so it must
 * outlive every copy of the environment.
 */
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"

#include "Hardware/HardwareAccessor.h"

namespace app {

void OptionPageEnvironment::useHardware(HardwareAccessor& hardware) {
    HardwareAccessor* h = &hardware;
    selectDirectory = [h] { return h->selectDirectory(); };
    freeSpaceMiB = [h](QString path) { return h->getFreeSpace(std::move(path)); };
    disableIme = [h] { return h->disableIME(); };
}

}  // namespace app
