#pragma once

#include <QString>
#include <QWidget>

#include <memory>

#include "Page/Main/RootPage.h"

namespace engine {
class Messenger;
}

namespace app {

class LocalDatabaseProvider;
class SharedPreferencesProvider;
class WindowManager;

// The application frame: the light teal theme, the preference store offered to every
// screen, the program's window management and the one page, the root page.
class AppWidget : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        // The preference file (empty: the application's own).
        QString preferenceFile;
        RootPage::Setup rootPage;
    };

    AppWidget(engine::Messenger* messenger, Setup setup, QWidget* parent = nullptr);
    ~AppWidget() override;

    static AppWidget* of(const QWidget* context);

    // Made at its first use, kept until the program ends.
    LocalDatabaseProvider& preferences();
    WindowManager& windowManager() { return *_windowManager; }
    RootPage& rootPage() { return *_rootPage; }

    // The application's palette: teal primary, teal accent 700 secondary, red accent
    // for errors, black text on white surfaces.
    static QPalette themePalette();

private:
    engine::Messenger* _messenger = nullptr;
    QString _preferenceFile;
    std::unique_ptr<SharedPreferencesProvider> _preferences;
    WindowManager* _windowManager;
    RootPage* _rootPage;
};

}  // namespace app
