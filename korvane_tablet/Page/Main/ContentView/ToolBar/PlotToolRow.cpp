/*
 * Builds a row of tool buttons that scrolls sideways when space is short, and keeps it in step
 * with the environment's callbacks. The constructor creates the buttons once, subscribes rebuild
 * to the triggers and calls it for the first fill. Each rebuild reads the mode, connection, pause
 * and flip states anew and gives every button a new icon, tooltip and action. Keys, buttons and
 * entries are matched by position alone.
 */
#include "Page/Main/ContentView/ToolBar/PlotToolRow.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

#include "Button/CustomIconButton.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "i18n/TranslationProvider.h"

namespace app {

namespace plot_tool_row_detail {

// The order must match the entries in rebuild, and both lists need the same length: the loop there
// runs over the buttons made from these keys and indexes the entries with the same number.
const char* const kKeys[] = {
    "plotTool.zoomOut", "plotTool.zoomIn", "plotTool.zoomReset", "plotTool.flip", "plotTool.rotate", "plotTool.pause",
};

// An empty operation gives an empty function, which leaves the button without an action. Otherwise
// the result owns a copy of the operation and a guarded pointer, which turns null when the context
// widget is destroyed.
std::function<void()> starter(QWidget* context, const ToolOperation& operation) {
    if (!operation) return {};
    QPointer<QWidget> where(context);
    return [where, operation] { ToolOperationRunner::run(where, operation); };
}

}  // namespace plot_tool_row_detail

PlotToolRow::PlotToolRow(PlotToolEnvironment environment, QWidget* parent)
    : QWidget(parent), _environment(std::move(environment)) {
    using namespace plot_tool_row_detail;
    setObjectName(QStringLiteral("plotTool"));
    setFixedHeight(kHeight);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("plotTool.scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const char* key : kKeys) {
        inputs::CustomIconButtonOptions o;
        // Only the key is set here; the rebuild at the end of the constructor supplies the rest.
        o.key = QString::fromLatin1(key);
        auto* button = new inputs::CustomIconButton(std::move(o), content);
        row->addWidget(button);
        _buttons.push_back(button);
    }
    row->addStretch(1);
    _scroll->setWidget(content);
    outer->addWidget(_scroll);

    for (const auto& listen : _environment.triggers) {
        // Calling an empty std::function throws, so empty triggers are skipped.
        if (listen) _subscriptions.push_back(listen([this] { rebuild(); }));
    }
    rebuild();
}

void PlotToolRow::rebuild() {
    using namespace plot_tool_row_detail;
    const auto& texts = TranslationProvider::of(this).translations().common().toolBar().measure();
    const ViewMode mode = _environment.viewMode ? _environment.viewMode() : ViewMode::monitor;
    // In other view modes the buttons stay in the row, but none of them gets an action.
    const bool zooms = mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
                       mode == ViewMode::ioSimulation;
    const bool connected = _environment.connected && _environment.connected();
    const bool paused = _environment.isPausing && _environment.isPausing();
    const bool flipped = _environment.isFlip && _environment.isFlip();

    const auto zoomBy = [this, zooms](ZoomDirection direction) -> std::function<void()> {
        if (!zooms || !_environment.zoom) return {};
        // Copies the zoom function and the direction, so the action does not reach back into the
        // row when pressed.
        return [zoom = _environment.zoom, direction] { zoom(direction); };
    };
    const auto when = [this](bool enabled, const ToolOperation& operation) {
        return enabled ? starter(this, operation) : std::function<void()>();
    };
    struct Entry {
        QIcon icon;
        QString tooltip;
        std::function<void()> action;
    };
    // The last entry serves both pause and resume. While paused it shows the resume icon and text
    // and runs resume; without a connection it keeps that look but has no action.
    const Entry entries[] = {
        {MaterialIcon::icon(QStringLiteral("zoom_out")), texts.zoomOut(), zoomBy(ZoomDirection::zoomOut)},
        {MaterialIcon::icon(QStringLiteral("zoom_in")), texts.zoomIn(), zoomBy(ZoomDirection::zoomIn)},
        {MaterialIcon::icon(QStringLiteral("fit_screen")), texts.zoomReset(), zoomBy(ZoomDirection::reset)},
        // The tooltip offers the other view.
        {MaterialIcon::icon(QStringLiteral("flip"), flipped), flipped ? texts.topView() : texts.bottomView(),
         when(zooms, _environment.flip)},
        {MaterialIcon::icon(QStringLiteral("screen_rotation")), texts.rotate(), when(zooms, _environment.rotate)},
        {MaterialIcon::icon(paused ? QStringLiteral("smart_display") : QStringLiteral("pause_presentation")),
         paused ? texts.resume() : texts.pause(),
         when(zooms && connected, paused ? _environment.resume : _environment.pause)},
    };
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        inputs::CustomIconButtonOptions o;
        // The options start out empty on each pass, so the key is given again along with the new
        // values.
        o.key = QString::fromLatin1(kKeys[i]);
        o.icon = entries[i].icon;
        o.tooltip = entries[i].tooltip;
        o.onPressed = entries[i].action;
        _buttons[i]->setOptions(std::move(o));
    }
}

QWidget* PlotToolRow::underCanvas(QWidget* canvas, PlotToolEnvironment environment, QWidget* parent) {
    auto* column = new QWidget(parent);
    column->setObjectName(QStringLiteral("plotTool.column"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The canvas has the only stretch and takes the height that the fixed row leaves. Without a
    // canvas the column holds just the row.
    if (canvas) layout->addWidget(canvas, 1);
    layout->addWidget(new PlotToolRow(std::move(environment), column));
    return column;
}

void PlotToolRow::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = _scroll->horizontalScrollBar();
    // Turns vertical wheel movement into sideways scrolling. A usual wheel notch is 120, so from
    // 50 with a maximum of 200 one notch forward gives 170 and the next stops at 200.
    bar->setValue(std::clamp(bar->value() + event->angleDelta().y(), 0, bar->maximum()));
    // Accepting keeps the event from passing on to the parent widget, even when the bar is already
    // at its end.
    event->accept();
}

}  // namespace app
