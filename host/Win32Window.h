#pragma once

#include <QMainWindow>
#include <QPointer>

namespace host {

// A general top-level window: created at a DPI-scaled place and size, one
// embedded child over its whole client area that gets the keyboard focus when
// the window is activated, and an optional quit of the event loop when closed.
class Win32Window : public QMainWindow {
    Q_OBJECT
public:
    Win32Window();
    ~Win32Window() override;

    // Places the window at origin and size (logical pixels, scaled by the DPI of the
    // monitor nearest to the origin divided by 96), shows it, and gives the result
    // of onCreated(). Any earlier window of this object is torn down first.
    bool createAndShow(const QString& title, const QPoint& origin, const QSize& size);

    // Runs onDestroying() and hides the window.
    void teardown();

    QRect clientRect() const { return rect(); }
    // Makes `child` the window's content over the whole client area and focuses it.
    void embedChild(QWidget* child);
    QWidget* child() const { return _child.data(); }

    void setQuitWhenClosed(bool quitWhenClosed) { _quitWhenClosed = quitWhenClosed; }

    // Existing Win32Window objects.
    static int liveWindowCount();

protected:
    virtual bool onCreated() { return true; }
    virtual void onDestroying() {}

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window's first exposures: the window manager has framed it by then.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fits the window to its screen again once the window manager has framed it.
    void placeFramed();

    bool _quitWhenClosed = false;
    // Shown, and the window manager's frame not yet seen: the frame's size is known only once
    // the window is on the screen.
    bool _awaitingFrame = false;
    bool _created = false;
    QPointer<QWidget> _child;
};

}  // namespace host
