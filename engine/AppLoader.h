#pragma once

#include <QLibrary>
#include <QString>

#include <memory>

#include "AppEntry.h"

class QWidget;

namespace engine {

// Loads `app` from the data folder and starts it.
class AppLoader {
public:
    explicit AppLoader(QString dataFolder);
    ~AppLoader();

    // Loads data/app.so and resolves its entry point. On failure returns false
    // and errorString() says why in one line.
    bool load();

    // Calls the entry point; returns the root widget or nullptr.
    QWidget* start(const AppStartContext& context);

    QString libraryPath() const;
    QString errorString() const { return _error; }

private:
    QString _dataFolder;
    std::unique_ptr<QLibrary> _library;
    AppEntryFunction _entry = nullptr;
    QString _error;
};

}  // namespace engine
