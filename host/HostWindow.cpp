#include "HostWindow.h"

namespace host {

HostWindow::HostWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("hostWindow"));
    setWindowTitle(QStringLiteral("Korvane Ostrel"));
    setGeometry(originX, originY, width, height);
}

void HostWindow::embed(QWidget* root) {
    setCentralWidget(root);
    root->setFocus();
}

}  // namespace host
