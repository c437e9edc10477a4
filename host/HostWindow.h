#pragma once

#include <memory>

#include "EngineProject.h"
#include "HostPlatform.h"
#include "Win32Window.h"

namespace engine {
class ViewController;
}

namespace host {

class FileAccessorImpl;
class DirectoryAccessorImpl;
class StorageAccessorImpl;
class ImeHandlerImpl;

// The program's main window: on creation it builds the engine's view from the
// project (which starts `app`), registers the plug-in libraries, embeds the view
// and creates the four native services with their channels.
class HostWindow : public Win32Window {
    Q_OBJECT
public:
    static constexpr int originX = 10;
    static constexpr int originY = 10;
    static constexpr int width = 1280;
    static constexpr int height = 720;

    explicit HostWindow(engine::EngineProject project, HostPlatform platform = {});
    ~HostWindow() override;

    engine::ViewController* viewController() const { return _viewController.get(); }
    // Why the view could not be created, one line.
    QString errorString() const;

    FileAccessorImpl* fileAccessor() const { return _fileAccessor.get(); }
    DirectoryAccessorImpl* directoryAccessor() const { return _directoryAccessor.get(); }
    StorageAccessorImpl* storageAccessor() const { return _storageAccessor.get(); }
    ImeHandlerImpl* imeHandler() const { return _imeHandler.get(); }

    // Hands the text of a failure that escaped an event handler to `app`, which shows it in
    // its error dialog; nothing without a running view.
    void reportUnhandledFailure(const QString& what);

protected:
    bool onCreated() override;
    void onDestroying() override;
    bool event(QEvent* event) override;

private:
    void releaseServices();

    // Released in the reverse order: input method, free space, folder, file, view
    // controller (with the engine and its messenger), project.
    engine::EngineProject _project;
    HostPlatform _platform;
    QString _error;
    std::unique_ptr<engine::ViewController> _viewController;
    std::unique_ptr<FileAccessorImpl> _fileAccessor;
    std::unique_ptr<DirectoryAccessorImpl> _directoryAccessor;
    std::unique_ptr<StorageAccessorImpl> _storageAccessor;
    std::unique_ptr<ImeHandlerImpl> _imeHandler;
};

}  // namespace host
