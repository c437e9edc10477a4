#pragma once

#include <QWidget>

#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/ToolBar/ToolBarExtras.h"
#include "Page/Main/MenuBar/ToolOperationContext.h"

class QHBoxLayout;
class QScrollArea;

namespace inputs {
class CustomIconButton;
}

namespace app {

// The icon buttons at the top of every page: the sensor, file, edit and measure groups
// in a sideways-scrolling row, and the data table / preview button at the right end.
// The sensor, file and edit groups are the menus' operation objects, made anew at every
// rebuild: a button is enabled exactly when its operation exists.
class ToolBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    // `context` and `extras` are copied; what they point to must outlive the bar.
    ToolBarWidget(ToolOperationContext context, ToolBarExtras extras, QWidget* parent = nullptr);

    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    inputs::CustomIconButton* addButton(QHBoxLayout* row, const QString& key);
    void addDivider(QHBoxLayout* row);

    ToolOperationContext _context;
    ToolBarExtras _extras;
    QScrollArea* _scroll = nullptr;
    QWidget* _groups = nullptr;
    std::vector<inputs::CustomIconButton*> _buttons;  // in row order
    inputs::CustomIconButton* _trailing = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
