#pragma once

#include <QPointer>
#include <QWidget>

namespace app {

// The place of the content area's one shared canvas on a page. The canvas lives
// in the content view; whichever page is shown takes it into its slot.
class CanvasSlot : public QWidget {
    Q_OBJECT
public:
    explicit CanvasSlot(QWidget* canvas, QWidget* parent = nullptr);

    QWidget* canvas() const { return _canvas; }
    // Takes the canvas out of the slot that held it and into this one.
    void adopt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> _canvas;
};

}  // namespace app
