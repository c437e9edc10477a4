/*
 * Builds the panel once in the constructor and afterwards only reads the page state into it again.
 * A click changes the page or starts an operation, and refresh() brings title, dot, buttons and
 * table into line, also when the sensor connection or the reference area changes. Generate runs as
 * a coroutine that may outlast the widget, so the code behind it reaches the widget through a
 * QPointer. _generating holds the button back from the click until the run has succeeded or
 * failed.
 */
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Button/CustomIconButton.h"
#include "Common/Rounding.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceIcons.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

// Side length of the dot in pixels. refresh() uses half of it as the corner radius, 8 / 2 = 4,
// which turns the square label into a circle.
constexpr int kStatusDot = 8;

// Looks up the current translations at every call. refresh() does so for the title each time,
// while the other texts are read once during construction.
const auto& referenceRegionTexts() { return LocaleSettings::instance().currentTranslations().area().referenceAreaMode().region(); }

}  // namespace

// A free function with its arguments by value, so that the coroutine frame keeps the logic alive
// through the whole wait and notices when the widget is gone. A failure leaves at the co_await and
// skips _afterGenerate(); the callback in _generate() covers that case.
QCoro::Task<> referenceRegionWidgetGenerate(std::shared_ptr<ReferenceRegionLogic> logic,
                                            QPointer<ReferenceRegionWidget> self) {
    co_await logic->generateArea();
    if (self) self->_afterGenerate();
}

// Creates every child before the first refresh(), which uses them without null checks. The page is
// held by reference and has to outlive the panel.
ReferenceRegionWidget::ReferenceRegionWidget(ReferencePageNotifier& page, QWidget* parent, ReferenceGenerationTiming timing)
    : QWidget(parent), _page(page), _timing(timing) {
    setObjectName(ReferencePageKeys::regionPanel());
    const auto& texts = referenceRegionTexts();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);

    // The title folds the panel like the parameter panel above it; the body holds the rest.
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    _status = new QLabel(this);
    _status->setObjectName(ReferencePageKeys::regionStatus());
    _status->setFixedSize(kStatusDot, kStatusDot);
    _header = new QPushButton(this);
    _header->setObjectName(ReferencePageKeys::regionHeader());
    _header->setFlat(true);
    _header->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: bold; padding: 6px 0; }"));
    // Flips the page's flag only. The arrow in the title and the visibility of the body follow in
    // refresh().
    connect(_header, &QPushButton::clicked, this,
            [this] { _page.setRegionPanelExpanded(!_page.isRegionPanelExpanded()); });
    header->addWidget(_status);
    header->addWidget(_header, 1);
    layout->addLayout(header);

    _body = new QWidget(this);
    _body->setObjectName(ReferencePageKeys::regionBody());
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);
    layout->addWidget(_body, 1);

    auto* modes = new QHBoxLayout;
    // The order of the entries has to match the modes array in refresh(), because both address
    // _modeButtons by position.
    const struct {
        ReferenceEditMode mode;
        char16_t icon;
        QString tooltip;
        QString key;
    } modeList[] = {
        {ReferenceEditMode::point, ReferenceIcons::hand, texts.drawMode().point(), ReferencePageKeys::pointMode()},
        {ReferenceEditMode::line, ReferenceIcons::line, texts.drawMode().line(), ReferencePageKeys::lineMode()},
        {ReferenceEditMode::remove, ReferenceIcons::remove, texts.drawMode().remove(), ReferencePageKeys::removeMode()},
    };
    for (int i = 0; i < 3; ++i) {
        inputs::CustomIconButtonOptions options;
        options.key = modeList[i].key;
        options.icon = ReferenceIcons::glyph(modeList[i].icon);
        options.tooltip = modeList[i].tooltip;
        options.width = 40;
        options.height = 40;
        // Copied out of the local array, since the handler runs long after the constructor has
        // returned.
        const ReferenceEditMode mode = modeList[i].mode;
        options.onPressed = [this, mode] {
            _page.setEditMode(mode);
            // Point mode is the one in which refresh() highlights the current vertex, so that
            // index is brought up to date before the repaint.
            if (mode == ReferenceEditMode::point) ReferenceVertexUtility::updateCurrentVertexIndexIfNecessary(_page);
            _page._repaint(false);
        };
        _modeButtons[i] = new inputs::CustomIconButton(options, _body);
        modes->addWidget(_modeButtons[i]);
    }
    modes->addStretch();
    body->addLayout(modes);

    _generateButton = new QPushButton(texts.generate(), _body);
    _generateButton->setObjectName(ReferencePageKeys::generate());
    _generateButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #009688; border-radius: 4px; "
                                                  "color: #009688; padding: 6px 16px; background: white; }"
                                                  "QPushButton:disabled { border-color: #BDBDBD; color: #BDBDBD; }"));
    connect(_generateButton, &QPushButton::clicked, this, [this] { _generate(); });
    body->addWidget(_generateButton);

    auto* pointRow = new QHBoxLayout;
    pointRow->addWidget(new QLabel(texts.table().title() + QStringLiteral(" :"), _body));
    pointRow->addStretch();
    // Add and Delete start without a handler. refresh() gives them one whenever the page state
    // allows the operation.
    inputs::CustomIconButtonOptions addOptions;
    addOptions.key = ReferencePageKeys::add();
    addOptions.icon = ReferenceIcons::glyph(ReferenceIcons::add);
    addOptions.tooltip = texts.table().add();
    addOptions.width = 36;
    addOptions.height = 36;
    _add = new inputs::CustomIconButton(addOptions, _body);
    inputs::CustomIconButtonOptions removeOptions;
    removeOptions.key = ReferencePageKeys::remove();
    removeOptions.icon = ReferenceIcons::glyph(ReferenceIcons::doNotDisturb);
    removeOptions.tooltip = texts.table().remove();
    removeOptions.width = 36;
    removeOptions.height = 36;
    _remove = new inputs::CustomIconButton(removeOptions, _body);
    pointRow->addWidget(_add);
    pointRow->addWidget(_remove);
    body->addLayout(pointRow);

    HeaderInfo headerInfo;
    headerInfo.titles = {texts.table().number(), QStringLiteral("X[mm]"), QStringLiteral("Y[mm]")};
    _table = new DataTableWidget(page.tableController(), headerInfo, _body);
    _table->setObjectName(ReferencePageKeys::table());
    // The table takes between 6 and 11 cell heights: with cells of 30 pixels that is 180 to 330.
    _table->setMinimumHeight(static_cast<int>(page.tableController().cellHeight() * 6));
    _table->setMaximumHeight(static_cast<int>(page.tableController().cellHeight() * 11));
    body->addWidget(_table, 1);

    // The callbacks capture this, so the subscriptions are kept in a member of the widget. Without
    // a service the panel listens to the page alone.
    _subscriptions.push_back(page.listen([this] { refresh(); }));
    if (SensorServiceProvider* service = page.environment().service) {
        _subscriptions.push_back(service->connectingNotifier().listen([this] { refresh(); }));
        _subscriptions.push_back(service->referenceAreaNotifier().listen([this] { refresh(); }));
    }
    refresh();
}

// Can be called at any time and in any number, as it derives everything from the page. Only the
// table part is left out while a cell is being edited.
void ReferenceRegionWidget::refresh() {
    const bool expanded = _page.isRegionPanelExpanded();
    _header->setText((expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + referenceRegionTexts().title());
    _body->setVisible(expanded);

    const int layerId = _page.currentLayerId();
    const auto layer = _page.layer(EditableObjectType::edit, layerId);
    const auto& vertices = layer.editedIndices().indices();
    const bool pointMode = _page.editMode() == ReferenceEditMode::point;

    // Status dot: error while connected, else edited, else none.
    const GetReferenceLayerState query(layerId);
    QString dot;
    // An error counts only while connected. A layer that is both in error and edited shows the
    // error colour online and the edited colour offline.
    if (_page.isError(query) && _page.isConnected()) {
        dot = inputs::LibraryStyle::error().name();
    } else if (_page.isEdited(query)) {
        dot = inputs::LibraryStyle::edited().name();
    }
    _status->setStyleSheet(dot.isEmpty() ? QString()
                                         : QStringLiteral("background: %1; border-radius: %2px;").arg(dot).arg(kStatusDot / 2));

    const ReferenceEditMode modes[] = {ReferenceEditMode::point, ReferenceEditMode::line, ReferenceEditMode::remove};
    for (int i = 0; i < 3; ++i) {
        // The change is made on a copy of the options and set as a whole, so that key, icon and
        // handler from the constructor stay.
        auto options = _modeButtons[i]->options();
        options.isSelected = _page.editMode() == modes[i];
        _modeButtons[i]->setOptions(options);
    }

    const auto info = _page.information();
    // Three conditions at once: no generation running from this panel, a live connection, and a
    // sensor with at least one output.
    _generateButton->setEnabled(!_generating && _page.isConnected() && info->maxOutputs() > 0);

    auto addOptions = _add->options();
    // The handler is cleared first and granted again only in point mode while the vertex count
    // differs from numberOfRanges(). With 10 ranges, 9 vertices leave Add usable and 10 do not.
    addOptions.onPressed = nullptr;
    if (pointMode && static_cast<int>(vertices.size()) != _page.numberOfRanges()) {
        addOptions.onPressed = [this] {
            QPointer<QWidget> self(this);
            ReferenceRegionLogic(_page, this, _timing).addVertex();
        };
    }
    _add->setOptions(addOptions);
    auto removeOptions = _remove->options();
    removeOptions.onPressed = nullptr;
    // Delete needs point mode too, and at least one vertex.
    if (pointMode && !vertices.empty()) {
        removeOptions.onPressed = [this] { ReferenceRegionLogic(_page, this, _timing).removeVertex(); };
    }
    _remove->setOptions(removeOptions);

    // Rows: one per vertex, the shown coordinates of the rotated and mirrored canvas. While a cell
    // editor is open the rows stay, so that the editor keeps its focus.
    if (_page.tableLogic().isEditing()) return;
    // The table turns by the negated canvas angle, so 0.5 rad becomes -0.5. An unbound canvas
    // counts as neither rotated nor mirrored.
    const double rotation = _page.canvasState().isBound() ? -_page.canvasState().rotRad() : 0.0;
    const bool flip = _page.canvasState().isBound() && _page.canvasState().isFlip();
    std::vector<RowElement> rows;
    std::vector<int> steps;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const int step = vertices[i];
        const auto p = ReferenceDataTableLogic::calcXYWithRotAndFlip(layer[step].distance, step, *info, rotation, flip);
        // Coordinates are shown as whole millimetres, and the row label is the index counted from
        // 0.
        rows.emplace_back(std::vector<CellElement>{DataTableCell::text(QString::number(qor::roundToIntSaturating(p.x))),
                                                   DataTableCell::text(QString::number(qor::roundToIntSaturating(p.y)))},
                          QString::number(i));
        steps.push_back(step);
    }
    auto& controller = _page.tableController();
    // Entry i is the step of row i. The list is handed over before the rows, so whatever reacts to
    // the table update finds matching steps.
    _page.setTableSteps(steps);
    controller.updateTable(std::move(rows));
    std::optional<CellPosition> highlight;
    if (pointMode && _page.currentVertex()) {
        // Finds the row of the current vertex: with steps 12, 40, 77 and current vertex 40 the
        // highlight goes to row 1, column 0. If no row matches, the earlier highlight stays.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] == *_page.currentVertex()) {
                highlight = CellPosition{static_cast<int>(i), 0};
                break;
            }
        }
        if (highlight) controller.setTappedIndex(highlight);
    } else {
        // Outside point mode, or without a current vertex, no row is highlighted.
        controller.setTappedIndex(std::nullopt);
    }
}

// The flag goes up before refresh(), so the button is already disabled when the coroutine starts,
// and a second call returns at once.
void ReferenceRegionWidget::_generate() {
    if (_generating) return;
    _generating = true;
    refresh();
    QPointer<ReferenceRegionWidget> self(this);
    // A generation that failed no longer holds the button back.
    UnhandledError::over(this).start(referenceRegionWidgetGenerate(std::make_shared<ReferenceRegionLogic>(_page, this, _timing), self),
        [self] {
            // After a failure _afterGenerate() has not run, so the flag is put down here. A widget
            // deleted in the meantime needs nothing.
            if (!self) return;
            self->_generating = false;
            self->refresh();
        });
}

// Puts the flag down first, so that a refresh set off by the repaint already finds the button
// free.
void ReferenceRegionWidget::_afterGenerate() {
    _generating = false;
    _page._repaint(true);
    _page.environment().repaintAllPreviews();
    refresh();
}

}  // namespace app
