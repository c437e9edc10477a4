/*
 * Finds out whether the program has somewhere to print. Inherited output streams are used as they
 * are, and the terminal is opened only when both are closed and a debugger traces the process.
 */
#include "platform/Console.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace host::platform {

bool Console::attachToParent() {
    return fcntl(STDOUT_FILENO, F_GETFD) != -1 || fcntl(STDERR_FILENO, F_GETFD) != -1;
}

bool Console::debuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // Position 10 is just past "TracerPid:"; a tracer id of 0 leaves only skipped
            // characters, while 4021 stops at the 4.
            return line.find_first_not_of(" \t0", 10) != std::string::npos;
        }
    }
    return false;
}

bool Console::prepare() {
    if (attachToParent()) return true;
    if (!debuggerAttached()) return false;
    // The controlling terminal stands in for a console of our own.
    if (!std::freopen("/dev/tty", "w", stdout)) dup2(fileno(stdout), STDOUT_FILENO);
    if (!std::freopen("/dev/tty", "w", stderr)) dup2(fileno(stdout), STDERR_FILENO);
    std::ios::sync_with_stdio(true);
    return true;
}

}  // namespace host::platform
