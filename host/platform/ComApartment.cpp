/*
 * Keeps a per-thread count of entries, with one process-wide switch that makes further entries
 * fail.
 */
#include "platform/ComApartment.h"

#include <atomic>

namespace host::platform {

namespace {
thread_local int tDepth = 0;
std::atomic<bool> gAvailable{true};
}  // namespace

bool ComApartment::enter() {
    if (!gAvailable.load()) return false;
    ++tDepth;
    return true;
}

void ComApartment::leave() {
    // An unmatched leave stays at zero instead of going negative.
    if (tDepth > 0) --tDepth;
}

int ComApartment::depth() {
    return tDepth;
}

void ComApartment::setAvailable(bool available) {
    gAvailable.store(available);
}

}  // namespace host::platform
