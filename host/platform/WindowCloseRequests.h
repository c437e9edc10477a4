#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <cstdint>

class QWidget;

namespace host::platform {

// The window manager's close request for the main window (its frame's close button) while
// a modal dialog is up. Qt drops such a request for a window that a modal dialog blocks,
// so the window would stay open with no word; here it becomes a close of the window's own,
// which asks the program's close question as any other close does.
class WindowCloseRequests : public QAbstractNativeEventFilter {
public:
    explicit WindowCloseRequests(QWidget* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool isCloseRequest(const QByteArray& eventType, void* message);

    QPointer<QWidget> _window;
    std::uint32_t _protocols = 0;
    std::uint32_t _deleteWindow = 0;
};

}  // namespace host::platform
