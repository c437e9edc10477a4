#pragma once

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/ContentViewLogic.h"
#include "Page/Main/ViewMode.h"
#include "Page/Main/WindowManager.h"

namespace inputs {
class CircularProgressIndicator;
}

namespace app {

class ContentViewNotifier;
class IContentViewServices;
class LocalDatabaseProvider;
class RootPageNotifier;

// The working area of the main window: the page of the current view mode. It runs the
// switch of every change of the asked mode (RootPageNotifier.viewMode), keeps the
// window title, guards the close request, handles resizing and the application's
// lifecycle. Each page is made the first time its mode is shown and kept after that.
class ContentView : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget*(ViewMode mode, QWidget* parent)>;
    // How long a close asked while settings are written waits for the write to end; it is
    // then dropped, and the user told.
    static constexpr std::chrono::milliseconds kCloseAfterWriteBound{std::chrono::minutes(10)};

    ContentView(RootPageNotifier& root, ContentViewNotifier& contentView, IContentViewServices& services,
                LocalDatabaseProvider& preferences, WindowManager& windowManager, QWidget* parent = nullptr);
    ~ContentView() override;

    // Where each mode's page comes from; modes it gives no page for (null) show the
    // empty panel with the mode's title.
    void setPageFactory(PageFactory factory) { _pageFactory = std::move(factory); }
    void setCloseAfterWriteBound(std::chrono::milliseconds bound) { _closeAfterWriteBound = bound; }

    // Starts the first switch (monitor to the asked mode).
    void start();

    ContentViewLogic& logic() { return *_logic; }
    // The page on screen.
    QWidget* currentPage() const { return _stack->currentWidget(); }
    bool isSwitching() const { return _switches > 0; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onRootChanged();
    void startSwitch(ViewMode requested);
    // `underWay` stays true until the switch has counted itself off.
    QCoro::Task<> runSwitch(ViewMode requested, std::shared_ptr<bool> underWay);
    void afterFailedSwitch(bool underWay);
    void showPage(ViewMode mode);
    QWidget* pageFor(ViewMode mode);
    void updateTitle();
    QCoro::Task<> onCloseRequested();
    void onResizeStep();
    void onResizeEnded();
    QCoro::Task<> onApplicationStateChanged(Qt::ApplicationState state);
    void placeProgress();

    RootPageNotifier& _root;
    ContentViewNotifier& _contentView;
    IContentViewServices& _services;
    // The frame's window manager may go first when the frame is destroyed.
    QPointer<WindowManager> _windowManager;
    std::unique_ptr<ContentViewLogic> _logic;
    PageFactory _pageFactory;

    QStackedWidget* _stack;
    inputs::CircularProgressIndicator* _progress;
    QHash<int, QWidget*> _pages;
    bool _started = false;
    ViewMode _requested = ViewMode::monitor;
    // The mode whose page is on screen.
    ViewMode _shownMode = ViewMode::monitor;
    ViewMode _titleMode = ViewMode::monitor;
    bool _titled = false;
    int _switches = 0;
    bool _closing = false;
    std::chrono::milliseconds _closeAfterWriteBound = kCloseAfterWriteBound;

    qor::Subscription _rootSubscription;
    qor::Subscription _updatingSubscription;
    qor::Subscription _fileNameSubscription;
};

}  // namespace app
