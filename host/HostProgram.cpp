#include "HostProgram.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#include "AppLoader.h"
#include "HostWindow.h"
#include "Messenger.h"

namespace host {

QString HostProgram::dataFolder(const QString& executableFolder) {
    return QDir(QDir(executableFolder).absolutePath()).filePath(QStringLiteral("data"));
}

std::vector<std::string> HostProgram::appArguments(const QStringList& processArguments) {
    std::vector<std::string> result;
    for (qsizetype i = 1; i < processArguments.size(); ++i) {
        result.push_back(processArguments.at(i).toStdString());
    }
    return result;
}

int HostProgram::run(const QString& executableFolder, const QStringList& processArguments) {
    const QString data = dataFolder(executableFolder);
    engine::AppLoader loader(data);
    if (!loader.load()) {
        std::printf("korvane-ostrel: %s\n", qPrintable(loader.errorString()));
        std::fflush(stdout);
        return 1;
    }

    engine::Messenger messenger;
    engine::AppStartContext context{&messenger, appArguments(processArguments), data.toStdString()};

    HostWindow window;
    QWidget* root = loader.start(context);
    if (!root) {
        std::printf("korvane-ostrel: %s\n", qPrintable(loader.errorString()));
        std::fflush(stdout);
        return 1;
    }
    window.embed(root);
    window.show();
    const int code = QApplication::exec();
    // The root widget's code lives in app.so: release it while the library is loaded.
    delete window.takeCentralWidget();
    return code;
}

}  // namespace host
