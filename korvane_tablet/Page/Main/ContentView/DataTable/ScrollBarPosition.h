#pragma once

#include <QPointer>
#include <QScrollBar>
#include <QVariantAnimation>

#include "Page/Main/ContentView/DataTable/TableScrollPosition.h"

namespace app {

// The scroll position of a data table view, moved through its vertical scroll bar.
class ScrollBarPosition : public TableScrollPosition {
public:
    explicit ScrollBarPosition(QScrollBar* bar);
    ~ScrollBarPosition() override;

    double offset() const override;
    void jumpTo(double offset) override;
    void animateTo(double offset, std::chrono::milliseconds duration) override;

private:
    void stopAnimation();

    QPointer<QScrollBar> _bar;
    QPointer<QVariantAnimation> _animation;
};

}  // namespace app
