#pragma once

#include <string>
#include <vector>

class QWidget;

namespace engine {

class Messenger;

// What the engine hands to `app` when it starts it. Valid only during the call:
// `app` copies what it keeps.
struct AppStartContext {
    Messenger* messenger = nullptr;          // named channels to the host's native services
    std::vector<std::string> arguments;      // UTF-8, without the program path
    std::string dataFolder;                  // absolute path of the host's data folder; the assets
                                             // are in its folder "assets"
};

// The entry point `app` exports with C linkage under kAppEntrySymbol. Returns the
// root widget, which the host embeds as its main window's central widget and owns.
using AppEntryFunction = QWidget* (*)(const AppStartContext* context);

inline constexpr const char* kAppEntrySymbol = "korvane_app_main";
inline constexpr const char* kAppLibraryName = "app.so";

}  // namespace engine
