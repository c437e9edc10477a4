#pragma once

#include <string>
#include <vector>

namespace host::platform {

// The process's command line, split into arguments.
class CommandLine {
public:
    // The arguments after the program path, each as UTF-8; an argument that is not
    // valid UTF-8 becomes "" and keeps its position.
    static std::vector<std::string> appArguments(int argc, const char* const* argv);

    static bool isValidUtf8(const std::string& text);
};

}  // namespace host::platform
