#pragma once

#include <QLibrary>
#include <QString>

#include <memory>

#include "AppEntry.h"

class QWidget;

namespace engine {

// Loads the `app` library and starts it.
class AppLoader {
public:
    // `entryPointName` empty: the default entry kAppEntrySymbol.
    explicit AppLoader(QString libraryPath, QString entryPointName = {});
    ~AppLoader();

    // Loads the library and resolves its entry point. On failure returns false
    // and errorString() says why in one line.
    bool load();

    // Calls the entry point; returns the root widget or nullptr.
    QWidget* start(const AppStartContext& context);

    QString libraryPath() const { return _libraryPath; }
    QString errorString() const { return _error; }

private:
    QString _libraryPath;
    QString _entryPointName;
    std::unique_ptr<QLibrary> _library;
    AppEntryFunction _entry = nullptr;
    QString _error;
};

}  // namespace engine
