#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace app {

// The program's own window as `app` sees it: the top-level window that holds the
// anchor widget (the application frame). It applies the minimum size, the icon and
// the title, reports resize steps and the end of a resize, and intercepts the close
// request while asked to. It follows the anchor into whichever window embeds it.
class WindowManager : public QObject {
    Q_OBJECT
public:
    // A resize ends when no resize step came for this long.
    static constexpr int kResizeSettleMs = 250;

    explicit WindowManager(QWidget* anchor);
    ~WindowManager() override;

    // The window the anchor is in, or null before the anchor is in one.
    QWidget* window() const { return _window.data(); }

    // Applied now and to every window the anchor later moves into.
    void setMinimumSize(QSize logicalSize);
    void setIcon(const QIcon& icon);
    void setTitle(const QString& title);
    QString title() const { return _title; }

    // While set, a close request of the window is refused and closeRequested() emitted.
    void setPreventClose(bool prevent) { _preventClose = prevent; }
    bool isPreventClose() const { return _preventClose; }
    // Stops intercepting and closes the window.
    void closeWindow();

signals:
    void closeRequested();
    void resized();
    void resizeEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();
    void apply();

    QPointer<QWidget> _anchor;
    QPointer<QWidget> _window;
    QSize _minimumSize;
    QIcon _icon;
    QString _title;
    bool _preventClose = false;
    bool _closing = false;
    QTimer _resizeSettle;
};

}  // namespace app
