#include "Page/Main/ContentView/ContentView.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

#include "Dialog/Extension/CircularProgressIndicator.h"
#include "Dialog/MessageDialog.h"
#include "i18n/LocaleSettings.h"
#include "Page/Main/ContentView/ContentViewKey.h"
#include "Page/Main/ContentView/ContentViewNotifier.h"
#include "Page/Main/ContentView/IContentViewServices.h"
#include "Page/Main/ContentView/ModePlaceholderPage.h"
#include "Page/Main/RootPageNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Main/WindowCloseItem.h"
#include "Page/Main/WindowManager.h"
#include "SettingItem/SettingInputElement.h"

namespace app {

ContentView::ContentView(RootPageNotifier& root, ContentViewNotifier& contentView, IContentViewServices& services,
                         LocalDatabaseProvider& preferences, WindowManager& windowManager, QWidget* parent)
    : QWidget(parent),
      _root(root),
      _contentView(contentView),
      _services(services),
      _windowManager(&windowManager),
      _logic(std::make_unique<ContentViewLogic>(root, contentView, services, preferences)) {
    setObjectName(ContentViewKey::contentView());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _stack = new QStackedWidget(this);
    layout->addWidget(_stack);

    _progress = new inputs::CircularProgressIndicator(this);
    _progress->setObjectName(ContentViewKey::progress());
    _progress->hide();
    _updatingSubscription = _logic->updating().listen([this] {
        _progress->setVisible(_logic->updating().value());
        if (_progress->isVisible()) {
            placeProgress();
            _progress->raise();
        }
    });

    _windowManager->setPreventClose(true);
    // Queued: the window is still inside its close event when the request comes.
    connect(
        _windowManager, &WindowManager::closeRequested, this,
        [this] { UnhandledError::over(this).start(onCloseRequested()); }, Qt::QueuedConnection);
    connect(_windowManager, &WindowManager::resized, this, &ContentView::onResizeStep);
    connect(_windowManager, &WindowManager::resizeEnded, this, &ContentView::onResizeEnded);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { UnhandledError::over(this).start(onApplicationStateChanged(state)); });
}

ContentView::~ContentView() {
    if (_windowManager) _windowManager->setPreventClose(false);
}

void ContentView::start() {
    if (_started) return;
    _started = true;
    _rootSubscription = _root.listen([this] { onRootChanged(); });
    _fileNameSubscription = _services.listenProjectFileName([this] {
        if (_titled) updateTitle();
    });
    _requested = _root.viewMode();
    // The page of monitor stands until the first switch has completed.
    showPage(_contentView.currentViewMode());
    startSwitch(_requested);
}

// The asked mode is watched by value: other flags of the root state notify as well.
void ContentView::onRootChanged() {
    const ViewMode requested = _root.viewMode();
    if (requested == _requested) return;
    _requested = requested;
    startSwitch(requested);
}

void ContentView::startSwitch(ViewMode requested) {
    QPointer<ContentView> self(this);
    auto underWay = std::make_shared<bool>(true);
    UnhandledError::over(this).start(runSwitch(requested, underWay), [self, underWay] {
        if (self) self->afterFailedSwitch(*underWay);
    });
}

QCoro::Task<> ContentView::runSwitch(ViewMode requested, std::shared_ptr<bool> underWay) {
    QPointer<ContentView> self(this);
    ++_switches;
    co_await _logic->updateView(QPointer<QWidget>(this), _contentView.currentViewMode(), requested);
    if (!self) co_return;
    --_switches;
    *underWay = false;
    showPage(requested);
    _titleMode = requested;
    _titled = true;
    updateTitle();
}

// A switch that failed is no longer under way: closing and the next switch do not wait for
// it. Its progress goes, and the mode asked for is again the one on screen, so that the
// failed mode can be asked for once more.
void ContentView::afterFailedSwitch(bool underWay) {
    if (underWay) --_switches;
    // A later switch under way has the last word.
    if (_switches > 0) return;
    _logic->updating().set(false);
    _requested = _shownMode;
    if (_root.viewMode() != _shownMode) _root.setViewMode(_shownMode);
}

void ContentView::showPage(ViewMode mode) {
    QWidget* page = pageFor(mode);
    _stack->setCurrentWidget(page);
    _shownMode = mode;
    // The keyboard follows the page shown: Tab then walks its fields, and nothing of a
    // hidden page keeps the focus.
    const QWidget* focused = QApplication::focusWidget();
    if (window()->isActiveWindow() && (!focused || !page->isAncestorOf(focused))) page->setFocus(Qt::OtherFocusReason);
}

QWidget* ContentView::pageFor(ViewMode mode) {
    const int key = static_cast<int>(mode);
    if (QWidget* page = _pages.value(key)) return page;
    QWidget* page = _pageFactory ? _pageFactory(mode, _stack) : nullptr;
    if (!page) page = new ModePlaceholderPage(mode, _stack);
    _stack->addWidget(page);
    _pages.insert(key, page);
    return page;
}

void ContentView::updateTitle() {
    if (!_windowManager) return;
    _windowManager->setTitle(ContentViewLogic::appHeader(_services.projectFileName(), _titleMode));
    QPointer<ContentView> self(this);
    QTimer::singleShot(0, this, [this, self] {
        if (self) _root.notifyListeners();
    });
}

QCoro::Task<> ContentView::onCloseRequested() {
    if (!_windowManager || _closing) co_return;
    _closing = true;
    QPointer<ContentView> self(this);
    // While settings are written the window's close item is greyed: the request is kept
    // and taken up, with its usual question, once the write has ended.
    const bool enabled = co_await WindowCloseItem::untilEnabled(_windowManager->window(), _closeAfterWriteBound);
    if (!self) co_return;
    if (!_windowManager) {
        _closing = false;
        co_return;
    }
    if (!enabled) {
        std::printf("ContentView: the settings write did not end within %lld ms; the close request is dropped\n",
                    static_cast<long long>(_closeAfterWriteBound.count()));
        std::fflush(stdout);
        co_await inputs::MessageDialog(this).showError(
            QStringList(LocaleSettings::instance().currentTranslations().message().tryClose().stillWriting()));
        if (self) _closing = false;
        co_return;
    }
    // The question counts a value still being typed as an edit, as after a click elsewhere.
    inputs::SettingInputElement::commitFocused();
    const bool close = co_await _logic->confirmClose(QPointer<QWidget>(this));
    if (!self) co_return;
    _closing = false;
    if (close && _windowManager) _windowManager->closeWindow();
}

void ContentView::onResizeStep() {
    if (_root.isResizing()) return;
    _root.setIsResizing(true);
    _services.hideCanvasLayers();
}

void ContentView::onResizeEnded() {
    if (!_root.isResizing()) return;
    _root.setIsResizing(false);
    _services.showCanvasLayersAndRepaint();
}

// A desktop window that merely loses the focus keeps recording: the scans still
// arrive and the user expects the log to go on. Only a suspended or hidden
// application stops its recording.
QCoro::Task<> ContentView::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden) co_return;
    if (!_services.isLogging()) co_return;
    co_await _services.stopLogging();
}

void ContentView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeProgress();
}

void ContentView::placeProgress() {
    const QSize size = _progress->sizeHint();
    _progress->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                           size.height());
}

}  // namespace app
