#pragma once

#include <QString>

#include <memory>

#include "AppLoader.h"
#include "EngineProject.h"
#include "Messenger.h"
#include "PluginRegistry.h"

class QWidget;

namespace engine {

// The engine of one main window: `app` loaded from the project, the messenger of
// its named channels and the plug-in registry.
class Engine {
public:
    // Loads `app`; nullptr when it cannot be loaded (the reason in *error).
    static std::unique_ptr<Engine> create(const EngineProject& project, QString* error = nullptr);
    ~Engine();

    Messenger& messenger() { return _messenger; }
    PluginRegistry& plugins() { return _plugins; }
    PluginRegistrar registrarFor(const std::string& pluginName) { return _plugins.registrarFor(pluginName); }

    // Runs the entry point of `app`; its root widget, or nullptr (the reason in *error).
    QWidget* startApp(QString* error = nullptr);

    // Reloads the system fonts after they changed; counts the reloads.
    void reloadSystemFonts();
    int fontReloadCount() const { return _fontReloads; }

    const EngineProject& project() const { return _project; }

private:
    Engine(EngineProject project, std::unique_ptr<AppLoader> loader);

    EngineProject _project;
    std::unique_ptr<AppLoader> _loader;
    PluginRegistry _plugins;
    Messenger _messenger;
    int _fontReloads = 0;
};

}  // namespace engine
