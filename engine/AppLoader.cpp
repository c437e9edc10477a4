/*
 * Loads a shared library, looks up one function in it and calls that function to get the root
 * widget. load() has to succeed before start(), which uses the pointer it resolved; a step that
 * fails leaves its reason in _error.
 */
#include "AppLoader.h"

#include <QFileInfo>

namespace engine {

AppLoader::AppLoader(QString libraryPath, QString entryPointName)
    : _libraryPath(std::move(libraryPath)),
      _entryPointName(entryPointName.isEmpty() ? QString::fromLatin1(kAppEntrySymbol) : std::move(entryPointName)) {}

AppLoader::~AppLoader() = default;  // the library stays mapped until process exit

bool AppLoader::load() {
    // Checked first so that a missing file gets a plain reason instead of the system loader's
    // text.
    if (!QFileInfo::exists(_libraryPath)) {
        _error = QStringLiteral("cannot load %1: file not found").arg(_libraryPath);
        return false;
    }
    _library = std::make_unique<QLibrary>(_libraryPath);
    if (!_library->load()) {
        _error = QStringLiteral("cannot load %1: %2").arg(_libraryPath, _library->errorString());
        return false;
    }
    _entry = reinterpret_cast<AppEntryFunction>(_library->resolve(_entryPointName.toLatin1().constData()));
    if (!_entry) {
        _error = QStringLiteral("cannot load %1: entry point %2 missing").arg(_libraryPath, _entryPointName);
        return false;
    }
    return true;
}

QWidget* AppLoader::start(const AppStartContext& context) {
    // Without a resolved entry point _error stays as load() left it.
    if (!_entry) return nullptr;
    QWidget* root = _entry(&context);
    if (!root) _error = QStringLiteral("%1 returned no root widget").arg(_libraryPath);
    return root;
}

}  // namespace engine
