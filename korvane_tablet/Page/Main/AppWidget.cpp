/*
 * Builds the frame around the root page and ties together the lifetimes of what the page uses. The
 * constructor makes the window manager and, through preferences(), the preference store before the
 * page that receives references to both. It also registers a handler that shows reported errors
 * over the page, and the destructor undoes this in the reverse direction.
 */
#include "Page/Main/AppWidget.h"

#include <QPointer>
#include <QVBoxLayout>

#include "Channel/IErrorReportCallback.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Main/WindowManager.h"
#include "Page/Preference/SharedPreferencesProvider.h"

namespace app {

AppWidget::AppWidget(engine::Messenger* messenger, Setup setup, QWidget* parent)
    : QWidget(parent), _preferenceFile(std::move(setup.preferenceFile)) {
    setObjectName(QStringLiteral("appWidget"));
    setPalette(themePalette());
    setAutoFillBackground(true);
    _windowManager = new WindowManager(this);
    // Reading an unset product name throws, so a frame made without the start-up steps simply gets
    // no title.
    if (AppInfo::isProductNameSet()) _windowManager->setTitle(AppInfo::productName());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setup.rootPage.messenger = messenger;
    // The messenger must be in the setup before this line moves it away. The call to preferences()
    // creates the store here, which works because the initialiser list has already filled
    // _preferenceFile.
    _rootPage = new RootPage(std::make_unique<HardwareAccessor>(messenger), preferences(), *_windowManager,
                             std::move(setup.rootPage), this);
    layout->addWidget(_rootPage);

    // A failure that escaped a handler, reported by the host: the error dialog over the page.
    _messenger = messenger;
    // The guarded pointer becomes null once the page is deleted, so a late report is dropped
    // instead of reaching a dead page.
    QPointer<RootPage> page(_rootPage);
    IErrorReportCallback::serve(messenger, [page](const QString& what) {
        if (page) UnhandledError::show(page, what);
    });
}

// The explicit delete is needed because QWidget would delete its children only after this class's
// members, the store among them, are gone.
AppWidget::~AppWidget() {
    IErrorReportCallback::serve(_messenger, {});
    // The page and everything it made go before the preference store they read.
    delete _rootPage;
}

// The search starts at the widget itself and climbs through its parents; a null context or one
// outside a frame gives null.
AppWidget* AppWidget::of(const QWidget* context) {
    for (const QWidget* w = context; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<AppWidget*>(const_cast<QWidget*>(w))) return frame;
    }
    return nullptr;
}

// The file choice is made on the first call only, and later calls return the same store.
LocalDatabaseProvider& AppWidget::preferences() {
    if (!_preferences) {
        _preferences = _preferenceFile.isEmpty() ? std::make_unique<SharedPreferencesProvider>()
                                                 : std::make_unique<SharedPreferencesProvider>(_preferenceFile);
    }
    return *_preferences;
}

// Colours are written as alpha, red, green, blue, with full alpha throughout.
QPalette AppWidget::themePalette() {
    const QColor teal(0xFF009688u);
    const QColor tealAccent700(0xFF00BFA5u);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QPalette palette;
    palette.setColor(QPalette::Window, white);
    palette.setColor(QPalette::WindowText, black);
    palette.setColor(QPalette::Base, white);
    palette.setColor(QPalette::AlternateBase, QColor(0xFFF5F5F5u));
    palette.setColor(QPalette::Text, black);
    palette.setColor(QPalette::Button, QColor(0xFFF5F5F5u));
    palette.setColor(QPalette::ButtonText, black);
    palette.setColor(QPalette::Highlight, teal);
    palette.setColor(QPalette::HighlightedText, white);
    palette.setColor(QPalette::Link, tealAccent700);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF616161u));
    palette.setColor(QPalette::ToolTipText, white);
    palette.setColor(QPalette::PlaceholderText, QColor(0xFF9E9E9Eu));
    // The calls above set a role for every colour group, so these greys for the disabled group
    // must follow them or they would be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFF9E9E9Eu));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xFF9E9E9Eu));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0xFF9E9E9Eu));
    return palette;
}

}  // namespace app
