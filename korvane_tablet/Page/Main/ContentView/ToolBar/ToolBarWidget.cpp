/*
 * Builds a strip of icon buttons that scrolls sideways, plus one trailing button that stays
 * outside the strip. The constructor creates the button widgets once, and rebuild() later replaces
 * their options without making or removing widgets. A rebuild takes one reading of the operation
 * state, turns it into a table of icon, tooltip and operation, and hands row i of that table to
 * button i. The context and the logger get a BarRebuildBatch follower of this bar as their
 * listener. A press goes through starter(), which runs the operation that was current at the last
 * rebuild.
 */
#include "Page/Main/ContentView/ToolBar/ToolBarWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "Button/CustomIconButton.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "Page/Main/MenuBar/CommToolOperations.h"
#include "Page/Main/MenuBar/EditToolOperations.h"
#include "Page/Main/MenuBar/FileToolOperations.h"
#include "i18n/TranslationProvider.h"

namespace app {

namespace tool_bar_detail {

// The keys of the buttons, in row order.
const char* const kKeys[] = {
    "toolBar.sensor.connect", "toolBar.sensor.disconnect", "toolBar.sensor.info", "toolBar.sensor.readAll",
    "toolBar.sensor.writeAll", "toolBar.file.createNew", "toolBar.file.open", "toolBar.file.save",
    "toolBar.file.saveAs", "toolBar.edit.undo", "toolBar.edit.redo", "toolBar.edit.copy",
    "toolBar.edit.cut", "toolBar.edit.paste", "toolBar.edit.delete", "toolBar.edit.reset",
    "toolBar.edit.selectAll", "toolBar.edit.areaRotate", "toolBar.measure.record",
};
// Group ends: a divider follows the button at these indexes.
constexpr int kGroupEnds[] = {4, 8, 17};
// Used twice: it fixes the height of the scroll bar, and rebuild() subtracts it from the button
// height, giving 48 - 1 - 4 = 43 pixels.
constexpr int kScrollBarHeight = 4;

// Turns an operation into a press handler. The operation is copied into the handler, so it stays
// valid after the operation objects of the rebuild are gone, and the widget is held weakly.
std::function<void()> starter(QWidget* context, const ToolOperation& operation) {
    // An empty operation must give an empty handler, not a handler that does nothing, because the
    // presence of a handler is what enables the button.
    if (!operation) return {};
    QPointer<QWidget> where(context);
    return [where, operation] { ToolOperationRunner::run(where, operation); };
}

}  // namespace tool_bar_detail

ToolBarWidget::ToolBarWidget(ToolOperationContext context, ToolBarExtras extras, QWidget* parent)
    : QWidget(parent), _context(std::move(context)), _extras(std::move(extras)) {
    using namespace tool_bar_detail;
    setObjectName(QStringLiteral("toolBar"));
    setFixedHeight(kHeight);
    auto* bar = new QHBoxLayout(this);
    // The bottom margin of one pixel leaves room for the line that paintEvent() draws there.
    bar->setContentsMargins(0, 0, 0, 1);
    bar->setSpacing(0);
    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("toolBar.scroll"));
    _scroll->setFrameShape(QFrame::NoFrame);
    // The buttons take the keyboard, not the strip around them.
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setWidgetResizable(true);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar stays even when the row fits, so the height left for the buttons does not
    // depend on the width of the bar.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _scroll->horizontalScrollBar()->setFixedHeight(kScrollBarHeight);
    // The row scrolls sideways only: the keyboard reaching a button (the scroll area then makes
    // room around it) leaves the buttons at their height.
    QScrollBar* vertical = _scroll->verticalScrollBar();
    // Setting the value back to 0 emits valueChanged once more. The test for 0 ends that second
    // call, so the handler does not loop.
    connect(vertical, &QScrollBar::valueChanged, vertical, [vertical](int value) {
        if (value != 0) vertical->setValue(0);
    });
    _groups = new QWidget;
    auto* row = new QHBoxLayout(_groups);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // With group ends 4, 8 and 17 the 19 keys fall into groups of 5, 4, 9 and 1 buttons, with
    // three dividers between them.
    for (int i = 0; i < static_cast<int>(std::size(kKeys)); ++i) {
        _buttons.push_back(addButton(row, QString::fromLatin1(kKeys[i])));
        if (std::find(std::begin(kGroupEnds), std::end(kGroupEnds), i) != std::end(kGroupEnds)) addDivider(row);
    }
    // Takes up the spare width, so the buttons stay together at the left when the strip is wider
    // than they need.
    row->addStretch(1);
    // The scroll area takes ownership of the row here. The layout has to be on the widget before
    // this call for the row to show.
    _scroll->setWidget(_groups);
    bar->addWidget(_scroll, 1);
    _trailing = new inputs::CustomIconButton(inputs::CustomIconButtonOptions(), this);
    bar->addWidget(_trailing);

    // Both sources are optional. The subscriptions are kept in a member so that they last as long
    // as the bar.
    if (_context.listen) _subscriptions.push_back(_context.listen(BarRebuildBatch::follower(this)));
    if (_extras.logger) _subscriptions.push_back(_extras.logger->listen(BarRebuildBatch::follower(this)));
    // Comes last because rebuild() writes to the buttons in the row and to the trailing button,
    // which must exist by then.
    rebuild();
}

// Gives the button no more than its key. Icon, tooltip and handler follow in rebuild().
inputs::CustomIconButton* ToolBarWidget::addButton(QHBoxLayout* row, const QString& key) {
    inputs::CustomIconButtonOptions o;
    o.key = key;
    auto* button = new inputs::CustomIconButton(std::move(o), _groups);
    // As on any tool bar, Tab reaches a button and a click leaves the keyboard where it was: a
    // field being typed into stays the focused field, and the button's operation commits it
    // (and says what it brought into range) as the button's shortcut does.
    button->setFocusPolicy(Qt::TabFocus);
    row->addWidget(button);
    return button;
}

void ToolBarWidget::addDivider(QHBoxLayout* row) {
    auto* line = new QFrame(_groups);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(9);
    line->setContentsMargins(0, 2, 0, 2);
    line->setStyleSheet(QStringLiteral("color: rgba(0,0,0,66);"));
    row->addWidget(line);
}

// Can be called at any time after construction and as often as needed, since it derives everything
// from the current state.
void ToolBarWidget::rebuild() {
    using namespace tool_bar_detail;
    // Read once, so the sensor, file, edit and record buttons are judged by the same state.
    const ToolOperationState state = _context.read();
    const auto& texts = TranslationProvider::of(this).translations().common().toolBar();
    const CommToolOperations comm(_context, state);
    const FileToolOperations file(_context, state);
    const EditToolOperations edit(_context, state);

    const bool recording = _extras.logger && _extras.logger->isRecording();
    ToolOperation record;
    // A check that is not set counts as no error or no Bluetooth link. While a recording runs in a
    // view other than the monitor, the button keeps its stop look but gets no operation.
    const bool recordEnabled = state.viewMode == ViewMode::monitor && state.connected &&
                               !(_extras.sensorStateError && _extras.sensorStateError()) &&
                               !(_extras.bluetoothLink && _extras.bluetoothLink());
    if (recordEnabled) record = recording ? _extras.stopLogging : _extras.startLogging;

    // Select all and deselect share one button and one operation; this flag changes just its icon
    // and tooltip.
    const bool deselect = edit.selectAllDeselects();
    struct Entry {
        const char* icon;
        QString tooltip;
        ToolOperation action;
    };
    // Connect, disconnect and area rotation use the nearest Material symbols.
    const Entry entries[] = {
        {"link", texts.sensor().connect(), comm.functions().connect},
        {"link_off", texts.sensor().disconnect(), comm.functions().disconnect},
        {"info", texts.sensor().info(), comm.functions().information},
        {"download", texts.sensor().readAll(), comm.functions().readAll},
        {"upload", texts.sensor().writeAll(), comm.functions().writeAll},
        {"insert_drive_file", texts.file().createNew(), file.functions().createNew},
        {"folder_open", texts.file().open(), file.functions().open},
        {"save", texts.file().save(), file.functions().save},
        {"save_as", texts.file().saveAs(), file.functions().saveAs},
        {"undo", texts.edit().undo(), edit.functions().undo},
        {"redo", texts.edit().redo(), edit.functions().redo},
        {"content_copy", texts.edit().copy(), edit.functions().copy},
        {"content_cut", texts.edit().cut(), edit.functions().cut},
        {"content_paste", texts.edit().paste(), edit.functions().paste},
        {"delete", texts.edit().delete_(), edit.functions().remove},
        {"replay", texts.edit().reset(), edit.functions().reset},
        {deselect ? "deselect" : "select_all", deselect ? texts.edit().cancelSelectAll() : texts.edit().selectAll(),
         edit.functions().selectAll},
        {"rotate_right", texts.edit().areaRotate(), edit.functions().areaRotate},
        {recording ? "pause_circle_outline" : "fiber_manual_record",
         recording ? texts.measure().stopLog() : texts.measure().saveLog(), record},
    };
    // Keys, entries and buttons are matched by index alone. A new button needs a key and an entry
    // at the same position, and the group ends after it move up by one.
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        inputs::CustomIconButtonOptions o;
        o.key = QString::fromLatin1(kKeys[i]);
        o.icon = MaterialIcon::icon(QString::fromLatin1(entries[i].icon));
        o.tooltip = entries[i].tooltip;
        o.onPressed = starter(this, entries[i].action);
        // The always-shown scroll bar and the bottom line share the bar's height.
        o.height = kHeight - 1 - kScrollBarHeight;
        _buttons[i]->setOptions(std::move(o));
    }

    // Without a page callback the trailing button follows the view mode of the state.
    const ViewMode page = _extras.pageOnDisplay ? _extras.pageOnDisplay() : state.viewMode;
    inputs::CustomIconButtonOptions t;
    t.key = QStringLiteral("toolBar.trailing");
    t.icon = MaterialIcon::icon(QStringLiteral("menu"));
    if (page == ViewMode::monitor) {
        t.tooltip = texts.measure().table();
        t.onPressed = starter(this, _extras.toggleDataTable);
    } else {
        t.tooltip = TranslationProvider::of(this).translations().area().areaPreview().title();
        t.onPressed = starter(this, _extras.togglePreviewExpanded);
    }
    // On other pages the trailing button is hidden, although its tooltip and handler are still
    // filled in.
    t.isVisible = page == ViewMode::monitor || page == ViewMode::areaEditor || page == ViewMode::refAreaEditor ||
                  page == ViewMode::regionParameter;
    _trailing->setOptions(std::move(t));
    // Keeps the row at least as wide as the bar less 50 pixels and never below 0: a bar of 800
    // gives 750, a bar of 40 gives 0.
    _groups->setMinimumWidth(std::max(0, width() - 50));
}

// Turns vertical wheel movement into sideways scrolling. A usual wheel step of 120 moves the value
// from 100 to 220, or to the maximum if that is smaller.
void ToolBarWidget::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = _scroll->horizontalScrollBar();
    bar->setValue(std::clamp(bar->value() + event->angleDelta().y(), 0, bar->maximum()));
    event->accept();
}

void ToolBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 66));
}

}  // namespace app
