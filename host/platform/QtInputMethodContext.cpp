#include "platform/QtInputMethodContext.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

namespace host::platform {

void QtInputMethodContext::close(QWidget* window) {
    if (!window) return;
    QInputMethod* method = QGuiApplication::inputMethod();
    if (!method) return;
    // Finish what is being composed and put the input panel away.
    method->commit();
    method->hide();
}

}  // namespace host::platform
