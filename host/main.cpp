#include <QApplication>

#include "HostProgram.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return host::HostProgram::run(QCoreApplication::applicationDirPath(), QCoreApplication::arguments());
}
