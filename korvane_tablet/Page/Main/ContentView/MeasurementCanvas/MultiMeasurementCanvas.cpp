/*
 * Lays out the measurement area as one content widget that is thrown away and built again whenever
 * the controller's state calls for another arrangement. A controller notification is checked
 * against a snapshot of the values that shape the layout, while a change of the displayed canvas
 * rebuilds directly. rebuild takes the canvases from the controller, displayed one first, and
 * picks the data table, the sub-plots or the single canvas. The tool row, if there is a builder
 * for it, goes under the result or, with the data table, under the canvas pane alone.
 */
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvas.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/MeasurementCanvas/ResizableRow.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace multi_canvas_detail {

// The other layers' canvases stacked in the right pane, each (H - 48) / (n - 1) high.
class SubPlotColumn : public QWidget {
public:
    SubPlotColumn(std::vector<QWidget*> canvases, QWidget* parent) : QWidget(parent), _canvases(std::move(canvases)) {
        // Reparenting makes the column the Qt owner of the canvases, so they are deleted with it.
        for (auto* c : _canvases) c->setParent(this);
    }

    // A column 648 high with 3 canvases gives (648 - 48) / 3 = 200 each. A column lower than the
    // tool row gives 0 instead of a negative height, and a count of 0 is caught before the
    // division.
    static int canvasHeight(int columnHeight, int count) {
        return count > 0 ? std::max(0, (columnHeight - MultiMeasurementCanvas::kToolRowHeight) / count) : 0;
    }
    // The column's width at a height: each canvas wider than high by a margin on each side, so that
    // the square of the sensor's range lies whole inside its drawing area, rulers and labels included.
    static int preferredWidth(int columnHeight, int count) {
        // Continuing with a canvas height of 200, the width is 200 + 2 * 20 = 240.
        return canvasHeight(columnHeight, count) + 2 * kRangeMargin;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (_canvases.empty()) return;
        const int each = canvasHeight(height(), static_cast<int>(_canvases.size()));
        for (std::size_t i = 0; i < _canvases.size(); ++i) {
            // Canvases of height 200 start at 0, 200 and 400; the rest of the column stays free.
            _canvases[i]->setGeometry(0, static_cast<int>(i) * each, width(), each);
        }
    }

private:
    static constexpr int kRangeMargin = 20;
    std::vector<QWidget*> _canvases;
};

}  // namespace multi_canvas_detail

MultiMeasurementCanvas::MultiMeasurementCanvas(MultiMeasurementCanvasController& controller, ToolRowBuilder toolRow,
                                               QWidget* parent)
    : QWidget(parent), _controller(controller), _toolRow(std::move(toolRow)) {
    setObjectName(QStringLiteral("multiMeasurementCanvas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto check = [this] {
        // The controller also notifies for things that don't alter the layout, such as rotation or
        // grouping. Comparing first keeps the existing widgets in those cases.
        if (!(snapshot() == _built)) rebuild();
    };
    _controllerSubscription = _controller.listen(check);
    _indexSubscription = _controller.displayedCanvasIndex().listen([this] { rebuild(); });
    rebuild();
}

MultiMeasurementCanvas::Snapshot MultiMeasurementCanvas::snapshot() const {
    // The values fill the aggregate by position, so their order must follow the fields of
    // Snapshot. Swapping two of the flags would still compile.
    return {_controller.isDistanceOnly(),     _controller.isSubPlotVisible(), _controller.isCanvasNameVisible(),
            _controller.isDataTableVisible(), _controller.canvasCount(),      _controller.displayedLayerId(),
            _controller.environment().viewMode()};
}

// Puts the canvas above the tool row. A given replacement, here the row with the sub-plots, takes
// the canvas's place, and view is not read then.
QWidget* MultiMeasurementCanvas::canvasWithToolRow(const MultiMeasurementCanvasController::CanvasView& view,
                                                   QWidget* canvasReplacement) {
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("multiMeasurementCanvas.main"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* canvasWidget = canvasReplacement;
    if (!canvasWidget) canvasWidget = new canvas::MeasurementCanvas(view.canvas, view.labelBuilder);
    layout->addWidget(canvasWidget, 1);
    // Without a tool row builder the page puts its own tools under the canvas: no empty strip.
    if (!_toolRow) return column;
    auto* tools = new QScrollArea;
    tools->setObjectName(QStringLiteral("multiMeasurementCanvas.toolRow"));
    tools->setFixedHeight(kToolRowHeight);
    tools->setFrameShape(QFrame::NoFrame);
    tools->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The tool widget follows the area's size and scrolls sideways once its minimum width no
    // longer fits.
    tools->setWidgetResizable(true);
    tools->setWidget(_toolRow(tools));
    layout->addWidget(tools);
    return column;
}

void MultiMeasurementCanvas::rebuild() {
    // Recorded before the early return below, so that even an empty build is what the next check
    // compares with.
    _built = snapshot();
    _builtMode = _built.mode;
    if (_content) {
        // The rebuild can start from a signal inside the old content, so deletion waits for the
        // event loop. Hiding takes the old widgets off the screen meanwhile.
        _content->hide();
        _content->deleteLater();
        _content = nullptr;
    }
    auto views = _controller.allCanvas();
    if (views.empty()) return;
    const auto& texts = LocaleSettings::instance().currentTranslations().monitor().dataTable();
    HeaderInfo header;
    header.titles << texts.step() << texts.distance() + QStringLiteral("[mm]");
    // Must agree with updateDataTable, which leaves out the intensity cells under the same flag.
    if (!_controller.isDistanceOnly()) header.titles << texts.intensity();

    // The table wins over the sub-plots when both are switched on.
    if (_controller.isDataTableVisible() && _built.mode == ViewMode::monitor) {
        auto* table = new DataTableWidget(_controller.dataTableController(), header);
        table->setObjectName(QStringLiteral("multiMeasurementCanvas.dataTable"));
        _content = new ResizableRow(canvasWithToolRow(views.front(), nullptr), table, _controller.resizeRowController());
    } else if (_controller.isSubPlotVisible() && views.size() > 1) {
        std::vector<QWidget*> others;
        for (std::size_t i = 1; i < views.size(); ++i) {
            others.push_back(new canvas::MeasurementCanvas(views[i].canvas, views[i].labelBuilder));
        }
        // Read before others is moved from. The width callback below keeps a copy, because it runs
        // after this function has returned.
        const int count = static_cast<int>(others.size());
        auto* row = new ResizableRow(new canvas::MeasurementCanvas(views.front().canvas, views.front().labelBuilder),
                                     new multi_canvas_detail::SubPlotColumn(std::move(others), nullptr),
                                     _controller.resizeRowController());
        row->setRightPaneWidth(
            [count](int height) { return multi_canvas_detail::SubPlotColumn::preferredWidth(height, count); });
        _content = canvasWithToolRow(views.front(), row);
    } else {
        _content = canvasWithToolRow(views.front(), nullptr);
    }
    _content->setParent(this);
    layout()->addWidget(_content);
    // A child given to a parent that is already visible is not shown by setParent, hence the
    // explicit call.
    _content->show();
}

void MultiMeasurementCanvas::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

}  // namespace app
