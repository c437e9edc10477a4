#include "Page/Main/UnhandledError.h"

#include <QTimer>

#include <cstdio>

#include "Dialog/MessageDialog.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

bool showing = false;

QCoro::Task<> showDialog(QPointer<QWidget> context, QString what) {
    showing = true;
    QStringList lines{LocaleSettings::instance().currentTranslations().message().unexpectedError()};
    if (!what.isEmpty()) lines.append(what);
    co_await inputs::MessageDialog(context).showError(std::move(lines), UnhandledError::dialogKey());
    showing = false;
}

}  // namespace

void UnhandledError::show(QWidget* context, const QString& what) {
    if (!context || showing) return;
    QPointer<QWidget> target(context);
    QTimer::singleShot(0, context, [target, what] {
        if (!target || showing) return;
        showDialog(target, what);
    });
}

void UnhandledError::report(QWidget* context, const QString& what) {
    std::printf("korvane-ostrel: unhandled failure: %s\n", qPrintable(what));
    std::fflush(stdout);
    show(context, what);
}

QCoro::Task<> UnhandledError::guard(QPointer<QWidget> context, QCoro::Task<> task) {
    try {
        co_await std::move(task);
    } catch (...) {
        report(context, currentText());
    }
}

QString UnhandledError::currentText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

bool UnhandledError::isShowing() { return showing; }

}  // namespace app
