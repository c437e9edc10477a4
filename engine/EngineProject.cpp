/*
 * Describes where a program's files lie as paths relative to its folder, and turns them into
 * absolute ones on demand. standard leaves entryPointName empty, which selects the default entry.
 */
#include "EngineProject.h"

#include <QDir>
#include <QString>

#include "AppEntry.h"

namespace engine {

EngineProject EngineProject::standard(std::string executableFolder, std::vector<std::string> arguments) {
    EngineProject project;
    project.executableFolder = QDir(QString::fromStdString(executableFolder)).absolutePath().toStdString();
    project.dataFolder = "data";
    project.assetFolder = "data/assets";
    project.icuDataFile = "data/icudtl.dat";
    project.applicationLibrary = std::string("data/") + kAppLibraryName;
    project.entryPointArguments = std::move(arguments);
    return project;
}

// filePath returns an absolute path unchanged and cleanPath then folds "." and "..": with the
// folder /opt/demo, "data/../data/assets" gives /opt/demo/data/assets.
std::string EngineProject::resolve(const std::string& path) const {
    const QString base = QDir(QString::fromStdString(executableFolder)).absolutePath();
    return QDir::cleanPath(QDir(base).filePath(QString::fromStdString(path))).toStdString();
}

}  // namespace engine
