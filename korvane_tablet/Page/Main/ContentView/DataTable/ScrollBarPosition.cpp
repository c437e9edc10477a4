/*
 * Moves a table's scroll bar at once or by a linear animation, of which at most one runs; both
 * kinds of move stop the previous one first.
 */
#include "Page/Main/ContentView/DataTable/ScrollBarPosition.h"

#include <cmath>

namespace app {

ScrollBarPosition::ScrollBarPosition(QScrollBar* bar) : _bar(bar) {}

ScrollBarPosition::~ScrollBarPosition() { stopAnimation(); }

double ScrollBarPosition::offset() const { return _bar ? _bar->value() : 0.0; }

void ScrollBarPosition::stopAnimation() {
    if (_animation) {
        _animation->stop();
        _animation->deleteLater();
    }
    _animation = nullptr;
}

// A still running animation would overwrite the jumped-to value at its next step. Offsets round to
// whole pixels, so 41.5 becomes 42.
void ScrollBarPosition::jumpTo(double offset) {
    stopAnimation();
    if (_bar) _bar->setValue(static_cast<int>(std::lround(offset)));
}

void ScrollBarPosition::animateTo(double offset, std::chrono::milliseconds duration) {
    stopAnimation();
    if (!_bar) return;
    // The bar owns the animation and may outlive this object, hence the stop in the destructor.
    auto* animation = new QVariantAnimation(_bar);
    animation->setStartValue(static_cast<double>(_bar->value()));
    animation->setEndValue(offset);
    animation->setDuration(static_cast<int>(duration.count()));
    animation->setEasingCurve(QEasingCurve::Linear);
    QScrollBar* bar = _bar;
    QObject::connect(animation, &QVariantAnimation::valueChanged, bar,
                     [bar](const QVariant& v) { bar->setValue(static_cast<int>(std::lround(v.toDouble()))); });
    _animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace app
