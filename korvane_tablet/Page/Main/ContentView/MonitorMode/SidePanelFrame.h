#pragma once

#include <QWidget>

class QVBoxLayout;

namespace app {

// A panel of fixed width at the left of the measurement area, closed on its
// right side by a grey line 1 pixel wide.
class SidePanelFrame : public QWidget {
    Q_OBJECT
public:
    SidePanelFrame(int width, QWidget* parent = nullptr);

    QVBoxLayout* content() const { return _content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* _content;
};

}  // namespace app
