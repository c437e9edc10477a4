#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/ActionBar/ActionBarActions.h"
#include "Page/Main/ActionBar/ActionBarFlags.h"

class QHBoxLayout;
class QScrollArea;

namespace qor {
class ConnectingNotifier;
}

namespace app {

class EditorModePageNotifier;
class RootPageNotifier;

class ActionBarButton;

// The strip of teaching buttons laid over the lower edge of the area editor's canvas.
// Hidden (taking no space) unless teaching is active; rebuilt on every change of the
// teaching flags, the connection or the view mode.
class ActionBarWidget : public QWidget {
    Q_OBJECT
public:
    using Listen = std::function<qor::Subscription(std::function<void()>)>;

    struct Setup {
        QColor backgroundColor = Qt::transparent;
        int rowHeight = 38;
        std::function<ActionBarFlags()> readFlags;
        std::vector<Listen> triggers;
        ActionBarActions actions;
    };

    explicit ActionBarWidget(Setup setup, QWidget* parent = nullptr);

    // The setup that reads the area editor's teaching flags, the connection and the view
    // mode, and follows all three. The notifiers must outlive the bar.
    static Setup setupFrom(EditorModePageNotifier& editor, qor::ConnectingNotifier& connecting,
                           RootPageNotifier& root, ActionBarActions actions);

    // Lays the strip over `canvas` (its parent): full width, its bottom `bottomGap`
    // pixels above the canvas's bottom, following the canvas's size.
    void anchorOver(QWidget* canvas, int bottomGap = 48);

    void rebuild();
    const std::vector<ActionBarButton*>& buttons() const { return _buttons; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    Setup _setup;
    QScrollArea* _scroll = nullptr;
    QWidget* _rowWidget = nullptr;
    QHBoxLayout* _row = nullptr;
    std::vector<ActionBarButton*> _buttons;
    QPointer<QWidget> _canvas;
    int _bottomGap = 48;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
