#pragma once

#include <QWidget>

namespace app {

// The keyboard focus mark of a list: a frame in the style's focus colour laid over the list,
// clear of the mouse and never taking the keyboard itself. Hidden until its owner shows it.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
