/*
 * Shows the areas and layers as a scrollable list of rows with edit marks and, when expanded,
 * thumbnails, and turns clicks and keys into slot or area selection. Changes in the preview state,
 * page state, edit model or hooks lead to scheduleRebuild, which recreates all rows once from the
 * event loop. Each rebuild records the marks and current slot it showed, and the listeners compare
 * against that record to skip needless rebuilds. The thumbnails are painted through drawSlot,
 * which is registered as the notifier's drawer for the lifetime of the widget.
 */
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "AreaPoints/CreateRegionVertex.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/FocusFrame.h"
#include "Painter/Compound/AreaPreviewCanvasUnit.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace AreaPreviewWidgetDetail {

constexpr int labelWidth = 56;
constexpr int areaCellWidth = 32;

// A row of the list: a click anywhere on it is a tap on its slot.
class PreviewRow : public QWidget {
public:
    // An empty callback is allowed and makes the row ignore taps; rebuild relies on this for
    // whichever of entry and row is not the click target.
    PreviewRow(std::function<void()> onTap, QWidget* parent) : QWidget(parent), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Releasing outside the row cancels the tap. The callable is copied to a local so that it
        // stays alive for the whole call, whatever the tap does to this row.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) {
            auto tap = _onTap;
            tap();
        }
    }

private:
    std::function<void()> _onTap;
};

// The list's header: its text cut with an ellipsis where the column is too narrow for it (the
// folded list, a long Japanese title), the whole text as its tooltip.
class HeaderLabel : public QLabel {
public:
    HeaderLabel(const QString& text, QWidget* parent) : QLabel(parent), _full(text) {
        setToolTip(text);
        setMinimumWidth(1);
        QLabel::setText(text);
    }

    QString fullText() const { return _full; }
    // QLabel would otherwise ask for room for its text and keep the column from shrinking below
    // it.
    QSize minimumSizeHint() const override { return QSize(1, QLabel::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Always cut from the full text, not from the text on show, so that widening the column
        // brings the missing letters back. Setting the text only when it differs avoids needless
        // layout updates.
        const QString shown = fontMetrics().elidedText(_full, Qt::ElideRight, contentsRect().width());
        if (shown != text()) QLabel::setText(shown);
    }

private:
    QString _full;
};

// Colours are assigned from the last output backwards, so the last one is always red. With 3
// outputs, index 2 is red, 1 orange and 0 amber. The five colours repeat: with 7 outputs, index 0
// gives 6 % 5 = 1, orange again. An index past the end is held at red.
QColor outlineColor(int index, int outputs) {
    static const QColor backwards[] = {QColor(0xF44336), QColor(0xFF9800), QColor(0xFFC107), QColor(0x00BCD4),
                                       QColor(0x03A9F4)};
    return backwards[std::max(0, outputs - 1 - index) % 5];
}

}  // namespace AreaPreviewWidgetDetail

using namespace AreaPreviewWidgetDetail;

AreaPreviewWidget::AreaPreviewWidget(ViewMode page, LayerDrawRecordNotifier& model, AreaPreviewNotifier& previews,
                                     Hooks hooks, QWidget* parent)
    : QWidget(parent), _page(page), _model(model), _previews(previews), _hooks(std::move(hooks)) {
    setObjectName(AreaEditorKeys::previewList());
    // A click on an entry gives the keyboard focus to the list itself, which outlives the rows
    // rebuilt by that click; the rows and the scroll area take none.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // This frame is not put in the layout; it lies over the list, so the focus and resize handlers
    // set its geometry by hand.
    _focusMark = new FocusFrame(this);
    _focusMark->setObjectName(AreaEditorKeys::previewFocusMark());
    _previews.setDrawer([this](int slot, QPainter& painter, QSizeF size) { drawSlot(slot, painter, size); });
    _subscriptions.push_back(_previews.listen([this] { scheduleRebuild(); }));
    // Of the page state and the edit model the rows show the current slot and the edit marks
    // only: a change of anything else (a point dragged within a slot) leaves them as they are,
    // and only the thumbnails of the slots whose regions changed are drawn again.
    _subscriptions.push_back(_model.services()->pageState().listen([this] {
        if (currentSlot() != _shownCurrentSlot) scheduleRebuild();
    }));
    _subscriptions.push_back(_model.listen([this] {
        if (currentMarks() != _shownMarks) scheduleRebuild();
        _previews.repaintChanged();
    }));
    // Both hooks are optional. The connection matters here because editState hides errors while no
    // sensor is connected, so marks can change without any change to the data.
    for (const auto& listen : {_hooks.listenEditMarks, _hooks.listenConnection}) {
        if (!listen) continue;
        _subscriptions.push_back(listen([this] {
            if (currentMarks() != _shownMarks) scheduleRebuild();
        }));
    }
    rebuild();
}

// Collects the marks in the order rebuild creates the rows, area by area and layer by layer, so
// that two results can be compared directly. A layer count of 0 is raised to 1, which also keeps
// the division valid. The reference area page has a single area whatever the preview count is.
std::vector<AreaPreviewWidget::EditMark> AreaPreviewWidget::currentMarks() const {
    const int layers = static_cast<int>(std::max<std::int64_t>(1, _previews.numLayers()));
    const int areas = _page == ViewMode::refAreaEditor ? 1 : static_cast<int>(_previews.previewCount() / layers);
    std::vector<EditMark> marks;
    for (int area = 0; area < areas; ++area) {
        for (int layer = 0; layer < layers; ++layer) marks.push_back(editState(area, layer));
    }
    return marks;
}

std::pair<std::int64_t, std::int64_t> AreaPreviewWidget::currentSlot() const {
    const auto& page = _model.services()->pageState();
    return {page.currentAreaId(), page.currentLayerIdValue()};
}

// The drawer captured this widget. Painters belong to the notifier and may be asked to paint after
// the list is gone, so the drawer has to be cleared here.
AreaPreviewWidget::~AreaPreviewWidget() { _previews.setDrawer({}); }

void AreaPreviewWidget::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Combinations with Ctrl, Alt or Meta go to the base class, as do all other keys; Shift does
    // not prevent navigation.
    const bool plain = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!plain || (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Home && key != Qt::Key_End)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool refMode = _page == ViewMode::refAreaEditor;
    const bool regionMode = _page == ViewMode::regionParameter;
    const int layers = static_cast<int>(std::max<std::int64_t>(1, _previews.numLayers()));
    const int areas = refMode ? 1 : static_cast<int>(_previews.previewCount() / layers);
    // The region parameter page steps through areas, the editors through rows (slots).
    const int count = regionMode ? areas : areas * layers;
    if (count <= 0) return;
    const auto [area, layer] = currentSlot();
    // Flattens the position into one index so that stepping crosses area borders. With 2 layers,
    // area 2 layer 1 is index 5; Down gives 6, which the division and remainder below turn into
    // area 3 layer 0.
    const int current = regionMode ? static_cast<int>(area) : static_cast<int>((refMode ? 0 : area) * layers + layer);
    int target = current;
    switch (key) {
        case Qt::Key_Up: target = current - 1; break;
        case Qt::Key_Down: target = current + 1; break;
        case Qt::Key_Home: target = 0; break;
        case Qt::Key_End: target = count - 1; break;
        default: break;
    }
    // Moving past either end stays on the first or last entry instead of wrapping round.
    target = std::clamp(target, 0, count - 1);
    // Only rebuild consumes this flag, which is why a rebuild is scheduled below even if the tap
    // changed nothing.
    _revealCurrent = true;
    if (regionMode) {
        onTapArea(target);
    } else {
        onTapLayer(target / layers, target % layers);
    }
    scheduleRebuild();
}

void AreaPreviewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    _focusMark->setGeometry(rect());
    _focusMark->raise();
    _focusMark->show();
}

void AreaPreviewWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    _focusMark->hide();
}

void AreaPreviewWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _focusMark->setGeometry(rect());
}

// Joins any number of requests into one rebuild: a single tap can notify through both the page
// state and the selection. Running from the event loop also means the rows are not replaced while
// one of them is still handling its mouse event.
void AreaPreviewWidget::scheduleRebuild() {
    if (_rebuildPending) return;
    _rebuildPending = true;
    QPointer<AreaPreviewWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        // The flag is tested again because a direct call of rebuild may already have done the work
        // and cleared it.
        if (self && self->_rebuildPending) self->rebuild();
    });
}

void AreaPreviewWidget::rebuild() {
    _rebuildPending = false;
    int scrollOffset = 0;
    // There is no body on the first call from the constructor. Later the old scroll position is
    // read before the old rows are discarded, so that the new list can be put back to it.
    if (_body) {
        if (auto* old = _body->findChild<QScrollArea*>()) scrollOffset = old->verticalScrollBar()->value();
        // Focus inside the old rows would move on along the focus chain (to the side menu) once
        // they are hidden: it stays on the list.
        if (_body->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
        // Hidden at once so old and new rows are never shown together, but deleted later because
        // events may still be on their way to the old widgets.
        _body->hide();
        _body->deleteLater();
    }
    _body = new QWidget(this);
    auto* column = new QVBoxLayout(_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool expanded = _previews.isExpanded();
    const int thumb = canvas::AreaPreviewCanvasUnit::kSize;
    IAreaEditorServices* services = _model.services();
    const bool refMode = _page == ViewMode::refAreaEditor;
    const bool regionMode = _page == ViewMode::regionParameter;
    const bool multiLayer = services->information()->supportsMultiLayer() && !refMode;
    // Selection shading and the current frame belong to the editors.
    const bool editorMode = _page == ViewMode::areaEditor || refMode;
    // The width follows from the columns present. Folded, it is 56 + 30 = 86 for a single layer
    // and 32 + 56 + 30 = 118 with the area-number cell; expanding adds the thumbnail size plus 8.
    setFixedWidth((multiLayer ? areaCellWidth : 0) + labelWidth + (expanded ? thumb + 8 : 0) + 30);

    const auto& previewTexts = LocaleSettings::instance().currentTranslations().area().areaPreview();
    auto* header = new HeaderLabel(refMode ? previewTexts.referenceArea() : previewTexts.area(), _body);
    header->setObjectName(AreaEditorKeys::previewHeader());
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("background: #EEEEEE; font-weight: bold; padding: 6px;"));
    column->addWidget(header);

    auto* scroll = new QScrollArea(_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // A bar that is always present keeps the room for the rows the same whether or not they
    // overflow, which the fixed width above depends on.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(scroll);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(1);

    const auto& page = services->pageState();
    const int layers = static_cast<int>(std::max<std::int64_t>(1, _previews.numLayers()));
    const int areas = refMode ? 1 : static_cast<int>(_previews.previewCount() / layers);
    // An area is shaded only if all its layers are selected, as getSelectedAreaId reports it. The
    // editors shade single slots instead and leave this list empty.
    const std::vector<int> selectedAreas = regionMode ? _previews.getSelectedAreaId() : std::vector<int>{};
    for (int area = 0; area < areas; ++area) {
        // One entry per area: the area-number cell (multi-layer sensors) beside its layer rows.
        std::function<void()> entryTap;
        // Just one level handles clicks: the whole entry on the region parameter page, the single
        // layer rows on the other pages.
        if (regionMode) entryTap = [this, area] { onTapArea(area); };
        auto* entry = new PreviewRow(entryTap, list);
        if (!regionMode) entry->setCursor(Qt::ArrowCursor);
        entry->setObjectName(AreaEditorKeys::previewEntry(area));
        auto* entryLine = new QHBoxLayout(entry);
        entryLine->setContentsMargins(0, 0, 0, 0);
        entryLine->setSpacing(0);
        if (multiLayer) {
            auto* number = new QLabel(QString::number(area), entry);
            number->setObjectName(AreaEditorKeys::previewAreaCell(area));
            number->setAlignment(Qt::AlignCenter);
            number->setFixedWidth(areaCellWidth);
            // Child widgets let the mouse through so that the click reaches the PreviewRow beneath
            // them; the labels and thumbnails below do the same.
            number->setAttribute(Qt::WA_TransparentForMouseEvents);
            const bool shaded =
                regionMode && std::find(selectedAreas.begin(), selectedAreas.end(), area) != selectedAreas.end();
            number->setStyleSheet(
                QStringLiteral("QLabel { background: %1; border-right: 1px solid #E0E0E0; }")
                    .arg(shaded ? QStringLiteral("rgba(0, 150, 136, 51)") : QStringLiteral("white")));
            entryLine->addWidget(number);
        }
        auto* layerColumn = new QVBoxLayout;
        layerColumn->setSpacing(1);
        for (int layer = 0; layer < layers; ++layer) {
            const int slot = area * layers + layer;
            std::function<void()> rowTap;
            if (!regionMode) rowTap = [this, area, layer] { onTapLayer(area, layer); };
            auto* row = new PreviewRow(rowTap, entry);
            // Without this the row would take the click itself, with an empty callback, and the
            // area could not be chosen by clicking its layers.
            if (regionMode) row->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->setObjectName(AreaEditorKeys::previewRow(area, layer));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(2, 2, 2, 2);
            const bool selected = editorMode && _previews.isSelected(slot);
            auto* label =
                new QLabel(layers > 1 ? QStringLiteral("L%1").arg(layer + 1) : QString::number(area), row);
            label->setAlignment(Qt::AlignCenter);
            label->setFixedSize(labelWidth, expanded ? thumb : 32);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            QString dot = QStringLiteral("transparent");
            // Every layer of area 0 counts as laser off here and shows no edit mark, whatever
            // editState reports for it.
            const bool laserOffSlot = area == 0 && _previews.firstIsLaserOff();
            if (!laserOffSlot) {
                switch (editState(area, layer)) {
                    case EditMark::error:
                        dot = QStringLiteral("#F44336");
                        break;
                    case EditMark::edited:
                        dot = QStringLiteral("#00BFA5");
                        break;
                    case EditMark::normal:
                        break;
                }
            }
            label->setProperty("editState", dot);
            label->setProperty("selected", selected);
            label->setStyleSheet(QStringLiteral("QLabel { background: %1; border-left: 6px solid %2; }")
                                     .arg(selected ? QStringLiteral("rgba(0, 150, 136, 51)") : QStringLiteral("white"),
                                          dot));
            line->addWidget(label);
            if (expanded) {
                auto painter = _previews.painter(slot);
                // The notifier may have no painter for the slot: the reference area page always
                // builds one area, even if the preview count is 0. The stand-alone painter gives
                // the canvas something valid to hold.
                if (!painter) painter = std::make_shared<canvas::AbstAreaPreviewPaintController>(0);
                auto* frame = new QWidget(row);
                frame->setFixedSize(thumb + 4, thumb + 4);
                // The dark frame marks the slot being edited, which is separate from the shading:
                // after selecting all, many rows are shaded but at most one is framed.
                const bool current =
                    editorMode && page.currentAreaId() == area && page.currentLayerIdValue() == layer;
                frame->setProperty("current", current);
                frame->setAttribute(Qt::WA_StyledBackground);
                frame->setStyleSheet(current ? QStringLiteral("background: white; border: 2px solid #212121;")
                                             : QStringLiteral("background: white; border: 1px solid #BDBDBD;"));
                frame->setAttribute(Qt::WA_TransparentForMouseEvents);
                auto* unit = new canvas::AreaPreviewCanvasUnit(painter, frame);
                unit->move(2, 2);
                unit->setAttribute(Qt::WA_TransparentForMouseEvents);
                line->addWidget(frame);
            }
            line->addStretch();
            layerColumn->addWidget(row);
        }
        entryLine->addLayout(layerColumn, 1);
        rows->addWidget(entry);
    }
    // Takes up the spare height so that a short list stays packed at the top.
    rows->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    layout()->addWidget(_body);
    _body->show();
    // The new body was created after the focus frame and would cover it.
    _focusMark->raise();
    scroll->verticalScrollBar()->setValue(scrollOffset);
    // Set by the keyboard only, and used once, so rebuilds from other causes leave the scroll
    // position to the user. The rows are found by object name because they have just been
    // recreated.
    if (_revealCurrent) {
        _revealCurrent = false;
        const auto [area, layer] = currentSlot();
        QWidget* chosen = regionMode ? list->findChild<QWidget*>(AreaEditorKeys::previewEntry(static_cast<int>(area)))
                                     : list->findChild<QWidget*>(AreaEditorKeys::previewRow(
                                           refMode ? 0 : static_cast<int>(area), static_cast<int>(layer)));
        // Once the rows are laid out.
        QPointer<QScrollArea> view(scroll);
        QPointer<QWidget> row(chosen);
        QTimer::singleShot(0, this, [view, row] {
            if (view && row) view->ensureWidgetVisible(row, 0, 0);
        });
    }
    // Records what the rows now show. The listeners compare against these values, so leaving them
    // stale would cause either missed or repeated rebuilds.
    _shownMarks = currentMarks();
    _shownCurrentSlot = currentSlot();
    // The canvases are new even where the regions are unchanged, so every thumbnail is requested,
    // not only the changed ones.
    _previews.repaintAll();
}

void AreaPreviewWidget::onTapLayer(int area, int layer) {
    auto& page = _model.services()->pageState();
    const int layers = static_cast<int>(std::max<std::int64_t>(1, _previews.numLayers()));
    // Tapping the current slot does nothing, except when everything is selected: then the tap has
    // to go through to reduce the selection to this one slot.
    if (page.currentAreaId() == area && page.currentLayerIdValue() == layer && !_previews.isAllSelect()) return;
    if (page.isTeachingInProgress()) {
        // Declining leaves the slot, the selection and the teaching state untouched, because
        // nothing has been changed yet. If no hook is set, teaching ends without a question.
        if (_hooks.confirmLeaveTeaching && !_hooks.confirmLeaveTeaching()) return;
        page.setIsInTeachingSetting(false);
        page.setIsTeaching(false);
        _model.services()->repaintArea(true);
    }
    // The page state and the selection are updated before the hook and the repaint, so both
    // already find the new slot.
    page.setCurrentAreaId(area);
    page.setCurrentLayerId(layer);
    _previews.selectSinglePreview(area * layers + layer);
    if (_hooks.onSlotChanged) _hooks.onSlotChanged(area, layer);
    _model.services()->repaintArea(false);
}

// Selects all layers of the area, which is what makes getSelectedAreaId report it and rebuild
// shade its number cell.
void AreaPreviewWidget::onTapArea(int area) {
    _model.services()->pageState().setCurrentAreaId(area);
    _previews.selectSingleArea(area);
}

// The area editor asks the edit model; other pages depend on the optional hook and show no marks
// without it. An error outranks an edit. While disconnected, a layer of the area editor that is
// both edited and in error appears as edited, whereas a hook delivers a single mark, so its error
// becomes normal.
AreaPreviewWidget::EditMark AreaPreviewWidget::editState(int area, int layer) const {
    IAreaEditorServices* services = _model.services();
    bool edited = false;
    bool error = false;
    if (_page == ViewMode::areaEditor) {
        edited = _model.isEditedLayer(area, layer);
        error = _model.isErrorLayer(area, layer);
    } else if (_hooks.editMark) {
        const EditMark mark = _hooks.editMark(area, layer);
        edited = mark == EditMark::edited;
        error = mark == EditMark::error;
    }
    // Without a sensor an error shows as no mark.
    if (error && services->isConnected()) return EditMark::error;
    if (edited) return EditMark::edited;
    return EditMark::normal;
}

// Draws the outlines of one slot scaled to fit the thumbnail. A first pass finds how far the
// regions reach from the sensor, a second draws them at that scale. It reads the edit model at
// paint time, so a repaint request is enough to show new data.
void AreaPreviewWidget::drawSlot(int slot, QPainter& painter, QSizeF size) const {
    const int layers = static_cast<int>(std::max<std::int64_t>(1, _previews.numLayers()));
    const int area = slot / layers;
    const int layer = slot % layers;
    if (area == 0 && _previews.firstIsLaserOff()) {
        painter.setPen(QColor(0x616161));
        painter.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("Laser OFF"));
        return;
    }
    const auto edited = _model.editData(area, layer);
    const auto lists = qor::CreateRegionVertex::layer(_model.areaMaxRange(), edited, true);
    // Starting at 1 keeps the scale finite for a layer that has no regions or only points at the
    // origin.
    double reach = 1.0;
    for (const auto& list : lists) {
        for (const auto& p : list) reach = std::max(reach, std::hypot(double(p.x), double(p.y)));
    }
    for (int r = 0; r < edited.length(); ++r) {
        if (const auto* arc = edited[r] ? edited[r]->as<qor::RegionArcRecord>() : nullptr) {
            const qor::IntPoint o = arc->shiftOrigin();
            // The farthest an arc can reach is its radius plus the distance of its origin from the
            // sensor: origin (300, 400) and radius 1000 give 500 + 1000 = 1500. A narrow sector
            // may reach less and is then drawn somewhat smaller than it could be.
            reach = std::max(reach, arc->radius() + std::hypot(double(o.x), double(o.y)));
        }
    }
    // Sensor at the centre, +y up, the farthest vertex on the edge.
    const double scale = (std::min(size.width(), size.height()) / 2.0 - 4.0) / reach;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const int outputs = std::max(1, static_cast<int>(lists.size()));
    for (std::size_t r = 0; r < lists.size(); ++r) {
        const auto& list = lists[r];
        // The vertex lists and the regions are indexed in parallel; a list without a matching
        // region is drawn as a plain polygon.
        const qor::RegionPtr region = static_cast<int>(r) < edited.length() ? edited[static_cast<int>(r)] : nullptr;
        if (const auto* arc = region ? region->as<qor::RegionArcRecord>() : nullptr) {
            // An arc is a sector around its origin, angles counted from +x towards +y.
            const qor::IntPoint o = arc->shiftOrigin();
            // Widget coordinates grow downwards, so y is subtracted. The angles need no such
            // change, because arcTo already counts positive degrees counter-clockwise on the
            // screen.
            const QPointF c(centre.x() + o.x * scale, centre.y() - o.y * scale);
            const double rad = arc->radius() * scale;
            // Equal angles stand for a full circle; their difference of 0 would otherwise draw no
            // arc at all.
            const double sweep = arc->startAngle() == arc->endAngle() ? 360.0 : arc->endAngle() - arc->startAngle();
            QPainterPath sector(c);
            sector.arcTo(QRectF(c.x() - rad, c.y() - rad, 2 * rad, 2 * rad), arc->startAngle(), sweep);
            // The path began at the arc's origin, so closing it adds the second straight side of
            // the sector.
            sector.closeSubpath();
            painter.setPen(QPen(outlineColor(static_cast<int>(r), outputs), 1.2));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(sector);
            continue;
        }
        // A single vertex has no outline to draw.
        if (list.size() < 2) continue;
        QPainterPath path;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const QPointF q(centre.x() + list[i].x * scale, centre.y() - list[i].y * scale);
            if (i == 0) {
                path.moveTo(q);
            } else {
                path.lineTo(q);
            }
        }
        path.closeSubpath();
        painter.setPen(QPen(outlineColor(static_cast<int>(r), outputs), 1.2));
        painter.drawPath(path);
    }
    // Drawn last so that the sensor's dot stays visible above the outlines.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x424242));
    painter.drawEllipse(centre, 2, 2);
}

}  // namespace app
