#pragma once

#include <functional>

#include <QObject>

namespace app {

// Calls a function each time the watched widget gains the keyboard focus. Owned by
// the watched widget.
class FocusInWatcher : public QObject {
    Q_OBJECT
public:
    FocusInWatcher(QObject* watched, std::function<void()> onFocusIn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> _onFocusIn;
};

}  // namespace app
