#pragma once

#include <string>
#include <vector>

namespace engine {

// Where the engine finds `app` and what it hands to it. Relative paths are
// resolved against the program's own folder, never the working directory.
struct EngineProject {
    std::string executableFolder;         // absolute folder of the running program
    std::string dataFolder;               // "data"
    std::string assetFolder;              // the data folder, "/", "assets"
    std::string icuDataFile;              // "data/icudtl.dat" (kept for the record; Qt needs none)
    std::string applicationLibrary;       // "data/app.so"
    std::string entryPointName;           // empty: the default entry of `app`
    std::vector<std::string> entryPointArguments;  // UTF-8, without the program path

    // The project of the program in `executableFolder` with the given arguments.
    static EngineProject standard(std::string executableFolder, std::vector<std::string> arguments);

    // `path` resolved against the executable folder (absolute paths stay).
    std::string resolve(const std::string& path) const;
};

}  // namespace engine
