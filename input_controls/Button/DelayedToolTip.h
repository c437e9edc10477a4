#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace inputs {

// Shows a widget's tooltip only after the pointer has rested on it for a
// delay (1 s by default), in place of the platform's own delay.
class DelayedToolTip : public QObject {
    Q_OBJECT
public:
    explicit DelayedToolTip(QWidget* target, int delayMs = 1000);

    bool isPending() const { return _timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _target;
    QTimer _timer;
    QPoint _lastPos;
};

}  // namespace inputs
