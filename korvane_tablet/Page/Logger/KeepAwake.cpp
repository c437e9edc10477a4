#include "Page/Logger/KeepAwake.h"

#include <cstdio>

namespace app {

// The desktop offers no sleep inhibition that a plain library can take without a
// session bus; the switch is kept and reported so a platform layer can take over.
void KeepAwake::enable() {
    if (_enabled) return;
    _enabled = true;
    std::printf("KeepAwake: enabled\n");
    std::fflush(stdout);
}

void KeepAwake::disable() {
    if (!_enabled) return;
    _enabled = false;
    std::printf("KeepAwake: disabled\n");
    std::fflush(stdout);
}

}  // namespace app
