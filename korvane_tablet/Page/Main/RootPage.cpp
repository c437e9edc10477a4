#include "Page/Main/RootPage.h"

#include <QPointer>
#include <QTimer>

#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/RootContentViewServices.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

RootPage::RootPage(std::unique_ptr<HardwareAccessor> hardwareAccessor, LocalDatabaseProvider& preferences,
                   WindowManager& windowManager, Setup setup, QWidget* parent)
    : QWidget(parent),
      _hardwareAccessor(std::move(hardwareAccessor)),
      _preferences(preferences),
      _windowManager(windowManager),
      _setup(std::move(setup)) {
    setObjectName(QStringLiteral("rootPage"));

    // Level 1 stands (its objects are made at first use). Level 2: the sensor
    // controller over the root state and the preferences, and the sensor-information
    // initialiser as the first listener of the sensor information.
    RootPageNotifier& rootState = _sharedState.rootPageNotifier();
    rootState.setWindowAnchor(this);
    _sensorState = std::make_unique<RootSensorState>(_sharedState, _preferences, _setup.makeSensorController);
    _sensorState->setInformationInitializer([this] { _logic.initializeSensorInformation(this); });

    // Level 3: the recorder, player and project objects and the feature-channel binding
    // join here.

    // Level 4: the root listeners, then the page frame.
    _rootListeners = _logic.addNotifierListeners(this);

    _contentViewServices = std::make_unique<RootContentViewServices>(*this);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _row = new QHBoxLayout;
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _contentView = new ContentView(rootState, _sharedState.contentViewNotifier(), *_contentViewServices,
                                   _preferences, _windowManager, this);
    _row->addWidget(_contentView, 1);
    _column->addLayout(_row, 1);
    _contentView->start();
}

RootPage::~RootPage() {
    _rootListeners.clear();
    // The content view goes before the services it calls.
    delete _contentView;
    _contentView = nullptr;
}

RootPage* RootPage::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* root = qobject_cast<RootPage*>(const_cast<QWidget*>(w))) return root;
    }
    return nullptr;
}

void RootPage::setMenuBar(QWidget* menuBar) {
    replaceSlot(_menuBar, menuBar, _column, 0);
}

void RootPage::setSideMenu(QWidget* sideMenu) {
    replaceSlot(_sideMenu, sideMenu, _row, 0);
}

void RootPage::setStatusBar(QWidget* statusBar) {
    replaceSlot(_statusBar, statusBar, _column, _menuBar ? 2 : 1);
}

void RootPage::replaceSlot(QWidget*& slot, QWidget* widget, QBoxLayout* layout, int index) {
    if (slot) {
        layout->removeWidget(slot);
        slot->deleteLater();
    }
    slot = widget;
    if (widget) layout->insertWidget(index, widget);
}

// After the first frame: the previous settings and then the initial operation loop.
void RootPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_firstFrameScheduled || !_setup.runFirstFrameTask) return;
    _firstFrameScheduled = true;
    QPointer<RootPage> self(this);
    QTimer::singleShot(0, this, [this, self] {
        if (self) _logic.afterFirstFrame(QPointer<QWidget>(this));
    });
}

}  // namespace app
