#include "Page/Main/UnhandledError.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

#include "Dialog/Extension/DetachedStart.h"
#include "Dialog/MessageDialog.h"
#include "VntLib/Controller/DetachedTask.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

// Read from any thread; set and cleared on the window thread.
std::atomic<bool> showing{false};

QCoro::Task<> runDialog(QPointer<QWidget> context, QString what) {
    showing = true;
    QStringList lines{LocaleSettings::instance().currentTranslations().message().unexpectedError()};
    if (!what.isEmpty()) lines.append(what);
    try {
        co_await inputs::MessageDialog(context).showError(std::move(lines), UnhandledError::dialogKey());
    } catch (...) {
        // Nowhere left to show it: the failure was printed already.
        std::printf("korvane-ostrel: the error dialog could not be shown: %s\n", qPrintable(UnhandledError::currentText()));
        std::fflush(stdout);
    }
    showing = false;
}

// The dialog runs on by itself until the user closes it; it never fails.
void showDialog(QPointer<QWidget> context, QString what) {
    [[maybe_unused]] QCoro::Task<> shown = runDialog(std::move(context), std::move(what));
}

// The window the dialog opens over when the failure names none.
QWidget* programWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Window) return widget;
    }
    return nullptr;
}

QCoro::Task<> runStarted(QPointer<QWidget> context, QCoro::Task<> task, std::function<void()> restore) {
    try {
        co_await std::move(task);
    } catch (...) {
        const QString what = UnhandledError::currentText();
        if (restore) {
            try {
                restore();
            } catch (...) {
                std::printf("korvane-ostrel: the failed operation could not be undone: %s\n",
                            qPrintable(UnhandledError::currentText()));
                std::fflush(stdout);
            }
        }
        UnhandledError::report(context, what);
    }
}

// The settings-input library's own starts report their failures here as well, from the moment
// the application library is loaded.
const bool reporterInstalled = [] {
    inputs::DetachedStart::setReporter([](QWidget* context, const QString& what) { UnhandledError::report(context, what); });
    qor::DetachedTask::setReporter(
        [](const std::string& what) { UnhandledError::report(nullptr, QString::fromStdString(what)); });
    return true;
}();

}  // namespace

void UnhandledError::show(QWidget* context, const QString& what) {
    if (showing) return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    const bool onWindowThread = QThread::currentThread() == application->thread();
    if (context && onWindowThread) {
        QPointer<QWidget> target(context);
        QTimer::singleShot(0, context, [target, what] {
            if (!target || showing) return;
            showDialog(target, what);
        });
        return;
    }
    // No screen named, or a worker thread: over the program's window, on the window thread.
    QMetaObject::invokeMethod(
        application,
        [what] {
            QWidget* target = programWindow();
            if (!target || showing) return;
            showDialog(target, what);
        },
        Qt::QueuedConnection);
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

void UnhandledError::Starter::start(QCoro::Task<> task, std::function<void()> restore) const {
    // The started task runs on by itself: dropping its handle does not end it.
    [[maybe_unused]] QCoro::Task<> running = runStarted(_context, std::move(task), std::move(restore));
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
