#include "AppLoader.h"

#include <QDir>
#include <QFileInfo>

namespace engine {

AppLoader::AppLoader(QString dataFolder) : _dataFolder(std::move(dataFolder)) {}

AppLoader::~AppLoader() = default;  // the library stays mapped until process exit

QString AppLoader::libraryPath() const {
    return QDir(_dataFolder).filePath(QString::fromLatin1(kAppLibraryName));
}

bool AppLoader::load() {
    const QString path = libraryPath();
    if (!QFileInfo::exists(path)) {
        _error = QStringLiteral("cannot load %1: file not found").arg(path);
        return false;
    }
    _library = std::make_unique<QLibrary>(path);
    if (!_library->load()) {
        _error = QStringLiteral("cannot load %1: %2").arg(path, _library->errorString());
        return false;
    }
    _entry = reinterpret_cast<AppEntryFunction>(_library->resolve(kAppEntrySymbol));
    if (!_entry) {
        _error = QStringLiteral("cannot load %1: entry point %2 missing").arg(path, QString::fromLatin1(kAppEntrySymbol));
        return false;
    }
    return true;
}

QWidget* AppLoader::start(const AppStartContext& context) {
    if (!_entry) return nullptr;
    QWidget* root = _entry(&context);
    if (!root) _error = QStringLiteral("%1 returned no root widget").arg(libraryPath());
    return root;
}

}  // namespace engine
