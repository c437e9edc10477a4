#pragma once

namespace host::platform {

// The single-threaded apartment a thread enters before it uses the shell's
// dialogs. On this platform there is no such runtime: entries and leaves are only
// counted per thread, so callers keep them balanced as they must elsewhere.
class ComApartment {
public:
    // Returns false when the apartment cannot be entered (then nothing is counted).
    static bool enter();
    static void leave();
    // Entries of the calling thread not yet left.
    static int depth();
    // Lets tests make enter() fail; the default is available.
    static void setAvailable(bool available);
};

}  // namespace host::platform
