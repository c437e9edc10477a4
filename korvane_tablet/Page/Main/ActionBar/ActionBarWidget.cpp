/*
 * Keeps a row of teaching buttons in step with the state it is given. A trigger leads to
 * rebuild(), which reads the flags afresh, replaces the buttons, shows or hides the strip and ends
 * in place(). The strip has no position of its own until anchorOver() gives it a canvas; from then
 * on the canvas's resize events also lead to place().
 */
#include "Page/Main/ActionBar/ActionBarWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "Page/Main/ActionBar/ActionBarButton.h"
#include "Page/Main/ActionBar/ActionButtonsFactory.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/RootPageNotifier.h"
#include "VntLib/State/ConnectingNotifier.h"

namespace app {

namespace action_bar_detail {
constexpr int kVerticalSpace = 8;
}

ActionBarWidget::ActionBarWidget(Setup setup, QWidget* parent) : QWidget(parent), _setup(std::move(setup)) {
    setObjectName(QStringLiteral("actionBar"));
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, action_bar_detail::kVerticalSpace, 0, action_bar_detail::kVerticalSpace);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area must stay see-through, because paintEvent() draws the strip's background
    // behind it.
    _scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _scroll->setFixedHeight(_setup.rowHeight);
    _rowWidget = new QWidget;
    _row = new QHBoxLayout(_rowWidget);
    _row->setContentsMargins(0, 0, 0, 0);
    _row->setSpacing(0);
    _scroll->setWidget(_rowWidget);
    column->addWidget(_scroll);
    // Going through the batch means that several triggers firing while one is open lead to a
    // single rebuild when it closes.
    for (const auto& listen : _setup.triggers) _subscriptions.push_back(listen(BarRebuildBatch::follower(this)));
    rebuild();
}

ActionBarWidget::Setup ActionBarWidget::setupFrom(EditorModePageNotifier& editor, qor::ConnectingNotifier& connecting,
                                                  RootPageNotifier& root, ActionBarActions actions) {
    Setup setup;
    setup.readFlags = [&editor, &connecting, &root] {
        return ActionBarFlags{editor.isInTeachingSetting(), editor.isTeaching(), connecting.value(), root.viewMode()};
    };
    setup.triggers = {[&editor](auto l) { return editor.listen(std::move(l)); },
                      [&connecting](auto l) { return connecting.listen(std::move(l)); },
                      [&root](auto l) { return root.listen(std::move(l)); }};
    setup.actions = std::move(actions);
    return setup;
}

void ActionBarWidget::rebuild() {
    const ActionBarFlags flags = _setup.readFlags ? _setup.readFlags() : ActionBarFlags{};
    // The old buttons may be the one whose press led here: they go after it returns.
    for (ActionBarButton* button : _buttons) {
        // Deletion is deferred, so the old button is taken out of the row and hidden at once;
        // otherwise it would still show beside the new ones.
        _row->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    while (QLayoutItem* item = _row->takeAt(0)) delete item;
    // The row widget owns the new buttons as their parent, and _buttons only points at them.
    // Outside the area editor the list is empty.
    _buttons = ActionButtonsFactory::generateButtons(flags, _setup.actions, _rowWidget);
    // Added first, the stretch takes the free width and pushes the buttons to the right end.
    _row->addStretch(1);
    for (ActionBarButton* button : _buttons) {
        button->fitToRow(_setup.rowHeight);
        _row->addWidget(button, 0, Qt::AlignVCenter);
        // The gap is now the row's last item. For the first button the row holds stretch, button
        // and gap, so count() - 1 is 2, the gap.
        _row->addSpacing(5);
        // A hidden button's space goes with it.
        if (button->isHidden()) delete _row->takeAt(_row->count() - 1);
    }
    setVisible(flags.teachingActive());
    if (!isHidden()) raise();
    place();
}

// The canvas must not be null. The filter comes off the former canvas first, so only the current
// one moves the strip. Since setParent() hides a widget, the rebuild at the end is also what shows
// the strip again.
void ActionBarWidget::anchorOver(QWidget* canvas, int bottomGap) {
    if (_canvas) _canvas->removeEventFilter(this);
    _canvas = canvas;
    _bottomGap = bottomGap;
    if (parentWidget() != canvas) setParent(canvas);
    canvas->installEventFilter(this);
    rebuild();
}

// With a row height of 38 the strip is 38 + 2 * 8 = 54 high; on a canvas 600 high with a gap of 48
// its top is at 498 and its bottom at 552.
void ActionBarWidget::place() {
    if (!_canvas) return;
    const int height = _setup.rowHeight + 2 * action_bar_detail::kVerticalSpace;
    setGeometry(0, _canvas->height() - _bottomGap - height, _canvas->width(), height);
}

// The event is only observed: the base class's result is returned, so the canvas still handles its
// own resize.
bool ActionBarWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _canvas && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void ActionBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An alpha of 102 out of 255 is black at 40 percent, so the canvas shows through.
    painter.fillRect(rect(), QColor(0, 0, 0, 102));
    if (_setup.backgroundColor.alpha() > 0) painter.fillRect(_scroll->geometry(), _setup.backgroundColor);
}

}  // namespace app
