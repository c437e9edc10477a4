#include "HostWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "ChannelName.h"
#include "DirectoryAccessorImpl.h"
#include "FileAccessorImpl.h"
#include "HostApplication.h"
#include "ImeHandlerImpl.h"
#include "MessageChannel.h"
#include "PluginLibraries.h"
#include "StorageAccessorImpl.h"
#include "ViewController.h"

namespace host {

HostWindow::HostWindow(engine::EngineProject project, HostPlatform platform)
    : _project(std::move(project)), _platform(platform.completed()) {
    setObjectName(QStringLiteral("hostWindow"));
}

HostWindow::~HostWindow() {
    // Services go before the engine's messenger they answer on; the file service
    // stops and waits for its line reader.
    releaseServices();
    if (_viewController && _viewController->view() == centralWidget()) takeCentralWidget();
    _viewController.reset();
}

QString HostWindow::errorString() const {
    return _error;
}

bool HostWindow::onCreated() {
    if (!Win32Window::onCreated()) return false;
    const QRect client = clientRect();
    releaseServices();
    _viewController = std::make_unique<engine::ViewController>(client.width(), client.height(), _project);
    engine::Engine* engine = _viewController->engine();
    QWidget* view = _viewController->view();
    if (!engine || !view) {
        _error = _viewController->errorString();
        return false;
    }
    PluginLibraries::registerAll(*engine);
    embedChild(view);

    engine::Messenger* messenger = &engine->messenger();
    _fileAccessor =
        std::make_unique<FileAccessorImpl>(this, messenger, _platform.dialogs.get(), FileAccessorImpl::LineReaderFactory{},
                                           _platform.writer);
    FileAccessor::bindChannels(messenger, _fileAccessor.get());
    _directoryAccessor = std::make_unique<DirectoryAccessorImpl>(this, messenger, _platform.dialogs.get());
    DirectoryAccessor::bindChannels(messenger, _directoryAccessor.get());
    // The free-space query before each batch of a recording runs with the writes.
    _storageAccessor = std::make_unique<StorageAccessorImpl>(_fileAccessor->writeQueue());
    StorageAccessor::bindChannels(messenger, _storageAccessor.get());
    _imeHandler = std::make_unique<ImeHandlerImpl>(this, _platform.inputMethod.get());
    ImeHandler::bindChannels(messenger, _imeHandler.get());

    // A failure that escapes an event handler goes to `app`, which shows it.
    if (HostApplication* application = HostApplication::instance()) {
        QPointer<HostWindow> self(this);
        application->setReport([self](const QString& what) {
            if (self) self->reportUnhandledFailure(what);
        });
    }

    _viewController->forceRedraw();
    return true;
}

void HostWindow::reportUnhandledFailure(const QString& what) {
    if (!_viewController || !_viewController->engine()) return;
    const engine::MessageChannel channel(
        &_viewController->engine()->messenger(),
        engine::ChannelName::of(QStringLiteral("IErrorReportCallback"), QStringLiteral("onUnhandledException")));
    channel.send(engine::CodecValue::List{what.toStdString()});
}

// The window is closing: the services and then the engine go at once. The file service
// answers every write it took before it goes; those answers reach `app` before the engine
// does, so an operation that waited for its write (a save) ends instead of being dropped
// half-way.
void HostWindow::onDestroying() {
    releaseServices();
    QCoreApplication::sendPostedEvents();
    if (_viewController) {
        if (_viewController->view() && _viewController->view() == centralWidget()) takeCentralWidget();
        _viewController.reset();
    }
}

void HostWindow::releaseServices() {
    if (_viewController && _viewController->engine()) {
        engine::Messenger* messenger = &_viewController->engine()->messenger();
        if (_imeHandler) ImeHandler::bindChannels(messenger, nullptr);
        if (_storageAccessor) StorageAccessor::bindChannels(messenger, nullptr);
        if (_directoryAccessor) DirectoryAccessor::bindChannels(messenger, nullptr);
        if (_fileAccessor) FileAccessor::bindChannels(messenger, nullptr);
    }
    _imeHandler.reset();
    _storageAccessor.reset();
    _directoryAccessor.reset();
    _fileAccessor.reset();
}

bool HostWindow::event(QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && _viewController && _viewController->engine()) {
        _viewController->engine()->reloadSystemFonts();
    }
    return Win32Window::event(event);
}

}  // namespace host
