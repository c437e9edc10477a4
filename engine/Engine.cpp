/*
 * Starts `app` in two steps: create loads its library, and startApp then runs the entry point with
 * a context pointing at this engine's messenger. A failed load yields no engine at all, while a
 * failed start leaves the engine standing and returns nullptr.
 */
#include "Engine.h"

#include <QApplication>
#include <QWidget>

namespace engine {

Engine::Engine(EngineProject project, std::unique_ptr<AppLoader> loader)
    : _project(std::move(project)), _loader(std::move(loader)) {}

// Members go in reverse order of declaration, so the messenger and the handlers it holds are
// destroyed before the loader.
Engine::~Engine() = default;

std::unique_ptr<Engine> Engine::create(const EngineProject& project, QString* error) {
    auto loader = std::make_unique<AppLoader>(QString::fromStdString(project.resolve(project.applicationLibrary)),
                                              QString::fromStdString(project.entryPointName));
    if (!loader->load()) {
        if (error) *error = loader->errorString();
        return nullptr;
    }
    return std::unique_ptr<Engine>(new Engine(project, std::move(loader)));
}

QWidget* Engine::startApp(QString* error) {
    const AppStartContext context{&_messenger, _project.entryPointArguments, _project.resolve(_project.dataFolder)};
    QWidget* root = _loader->start(context);
    if (!root && error) *error = _loader->errorString();
    return root;
}

void Engine::reloadSystemFonts() {
    ++_fontReloads;
    // update only queues a repaint, so the widgets redraw later from the event loop.
    for (QWidget* widget : QApplication::allWidgets()) widget->update();
}

}  // namespace engine
