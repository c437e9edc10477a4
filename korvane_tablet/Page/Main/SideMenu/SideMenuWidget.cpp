/*
 * Shows one button per view mode and an expand button, and starts a mode change when a mode button
 * is pressed. The constructor creates the buttons once; rebuild() then gives them fresh options
 * from a single state snapshot, so icons, marks, visibility and width agree with each other.
 * Presses go to SideMenuLogic or to the side menu notifier and do not alter the buttons directly;
 * the result shows at the next rebuild. The helpers above the class decide label, visibility and
 * badge for each mode and draw the reference editor's special icon.
 */
#include "Page/Main/SideMenu/SideMenuWidget.h"

#include <algorithm>
#include <cmath>

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "Button/CustomIconButton.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "Page/Main/SideMenu/SideMenuLogic.h"
#include "Page/Main/SideMenu/SideMenuNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/TranslationProvider.h"

namespace app {

namespace side_menu_widget_detail {

// Ties a mode to its icon name and to the getter of its test key. The getter is a member pointer,
// so rebuild() can call it on the key set for whichever entry it handles.
struct ModeButton {
    ViewMode mode;
    const WidgetKey& (SideMenuKey::*key)() const;
    const char* icon;
};

// The order here is the order on screen, and rebuild() matches _buttons[i] to entry i. Both area
// editors share one key, as do both parameter pages, so a key alone does not identify a mode.
const ModeButton kModeButtons[] = {
    {ViewMode::monitor, &SideMenuKey::monitor, "monitor"},
    {ViewMode::areaEditor, &SideMenuKey::editor, "edit"},
    {ViewMode::refAreaEditor, &SideMenuKey::editor, "edit"},
    {ViewMode::regionParameter, &SideMenuKey::parameters, "tune"},
    {ViewMode::sensorParameter, &SideMenuKey::parameters, "construction"},
    {ViewMode::ioSimulation, &SideMenuKey::simulation, "fact_check"},
    {ViewMode::options, &SideMenuKey::options, "settings"},
};

QString label(const Translations& texts, ViewMode mode) {
    const auto& menu = texts.common().sideMenu();
    switch (mode) {
        case ViewMode::monitor: return menu.monitor();
        case ViewMode::areaEditor: return menu.areaEdit();
        case ViewMode::refAreaEditor: return menu.refAreaEdit();
        case ViewMode::regionParameter: return menu.regionParam();
        case ViewMode::sensorParameter: return menu.sensorParam();
        case ViewMode::ioSimulation: return menu.simulation();
        case ViewMode::options: return menu.option();
    }
    return {};
}

// Apart from monitor and options, every page needs a selected sensor model. A maxAreas of 0 hides
// both area editors, and the simulation also needs a live connection without a sensor error.
bool visible(const SideMenuState& s, ViewMode mode) {
    switch (mode) {
        case ViewMode::monitor:
        case ViewMode::options: return true;
        case ViewMode::areaEditor: return s.sensorModelSelected && s.maxAreas != 0;
        case ViewMode::refAreaEditor: return s.sensorModelSelected && s.maxAreas != 0 && s.supportsReferenceArea;
        case ViewMode::regionParameter: return s.sensorModelSelected && s.supportsMultiLayer;
        case ViewMode::sensorParameter: return s.sensorModelSelected;
        case ViewMode::ioSimulation: return s.sensorModelSelected && s.connected && !s.sensorStateError;
    }
    return false;
}

// The area editor's error mark does not depend on the connection; the other pages'
// error marks show only while connected.
std::optional<QColor> badge(const SideMenuState& s, ViewMode mode) {
    const SideMenuState::PageMarks* marks = nullptr;
    bool errorNeedsConnection = true;
    switch (mode) {
        case ViewMode::areaEditor:
            marks = &s.areaEditor;
            errorNeedsConnection = false;
            break;
        case ViewMode::refAreaEditor: marks = &s.refAreaEditor; break;
        case ViewMode::regionParameter: marks = &s.regionParameter; break;
        case ViewMode::sensorParameter: marks = &s.sensorParameter; break;
        default: return std::nullopt;
    }
    // An error outranks an edit. A reference editor page with both marks shows the edited colour
    // while disconnected and the error colour once connected.
    if (marks->isError && (s.connected || !errorNeedsConnection)) return inputs::LibraryStyle::error();
    if (marks->isEdited) return inputs::LibraryStyle::edited();
    return std::nullopt;
}

// An icon drawn shrunk into the upper left of its square, leaving room for a mark below it.
class ShrunkIconEngine : public QIconEngine {
public:
    ShrunkIconEngine(QIcon inner, double scale) : _inner(std::move(inner)), _scale(scale) {}

    // At a scale of 0.66, a 32 pixel square gives an icon of 21 pixels (21.12 rounded), set 1
    // pixel in from the left (1.28 rounded) and flush with the top. The shorter side counts, so
    // the icon stays square in an oblong rect.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const int side = static_cast<int>(std::lround(std::min(rect.width(), rect.height()) * _scale));
        const int left = rect.x() + static_cast<int>(std::lround(rect.width() * 0.04));
        _inner.paint(painter, QRect(left, rect.y(), side, side), Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // Painting is done in device pixels: size 32 at scale 2.0 gives a 64 pixel pixmap. The ratio
    // is set only after the painter has ended; set earlier, it would make the painter scale the
    // coordinates a second time.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        QPixmap result(size * scale);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, result.rect(), mode, state);
        painter.end();
        result.setDevicePixelRatio(scale);
        return result;
    }
    // QIcon clones its engine when a shared icon is detached, so the copy must carry the same
    // inner icon and scale.
    QIconEngine* clone() const override { return new ShrunkIconEngine(_inner, _scale); }
    QString key() const override { return QStringLiteral("ShrunkIconEngine"); }

private:
    QIcon _inner;
    double _scale;
};

// "REF" in bold in the lower right of the icon's square, below the shrunk pencil.
void paintReferenceMark(QPainter& painter, const QRectF& iconRect, bool selected) {
    QFont font = painter.font();
    // The text grows with the icon: a height of 32 gives 11 pixels (11.52 cut off). The floor of 8
    // keeps it readable on small icons.
    font.setPixelSize(std::max(8, static_cast<int>(iconRect.height() * 0.36)));
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(selected ? inputs::LibraryStyle::primary() : inputs::LibraryStyle::grey800());
    // The rect is moved 1 pixel in at the right and 3 pixels down at the bottom, which lowers the
    // text away from the pencil.
    painter.drawText(iconRect.adjusted(0, 0, -1, 3), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("REF"));
}

}  // namespace side_menu_widget_detail

SideMenuWidget::SideMenuWidget(SideMenuEnvironment& environment, QWidget* parent) : QWidget(parent), _env(environment) {
    using namespace side_menu_widget_detail;
    setObjectName(QStringLiteral("sideMenu"));
    _column = new QVBoxLayout(this);
    // The right margin keeps the buttons off the edge line that paintEvent draws there.
    _column->setContentsMargins(0, 0, kEdgeLine, 10);
    _column->setSpacing(0);
    _modes = new QVBoxLayout;
    _modes->setContentsMargins(0, 0, 0, 0);
    _modes->setSpacing(0);
    _column->addLayout(_modes);
    // The stretch takes up the spare height, which holds the mode buttons at the top and the
    // expand button at the bottom.
    _column->addStretch(1);
    for (std::size_t i = 0; i < std::size(kModeButtons); ++i) {
        auto* button = new inputs::CustomIconButton(inputs::CustomIconButtonOptions(), this);
        _modes->addSpacing(4);
        _modes->addWidget(button);
        _modes->addSpacing(4);
        _buttons.push_back(button);
    }
    _expand = new inputs::CustomIconButton(inputs::CustomIconButtonOptions(), this);
    _column->addWidget(_expand);
    for (const auto& listen : _env.triggers) _subscriptions.push_back(listen(BarRebuildBatch::follower(this)));
    // The buttons were made with default options, so this first pass gives them their icons, keys
    // and handlers.
    rebuild();
}

void SideMenuWidget::rebuild() {
    using namespace side_menu_widget_detail;
    // Read once per pass so that all buttons reflect the same moment. Without a reader, the
    // defaults leave just monitor and options visible.
    const SideMenuState state = _env.readState ? _env.readState() : SideMenuState{};
    const Translations& texts = TranslationProvider::of(this).translations();
    const bool expanded = state.expanded;

    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const ModeButton& entry = kModeButtons[i];
        const bool selected = state.viewMode == entry.mode;
        inputs::CustomIconButtonOptions o;
        o.key = (WidgetTestKeys::sideMenu().*entry.key)().value();
        o.icon = MaterialIcon::icon(QString::fromLatin1(entry.icon));
        o.iconSize = 32;
        o.tooltip = label(texts, entry.mode);
        if (expanded) {
            // Every button spans the column left of its edge line; a long label wraps.
            o.label = o.tooltip;
            o.labelDirection = inputs::LabelDirection::right;
            // 190 less the 1 pixel edge line leaves 189 for each button.
            o.width = kExpandedWidth - kEdgeLine;
            o.borderRadius = inputs::CornerRadii{0, 0, 0, 0};
        }
        o.isVisible = visible(state, entry.mode);
        o.isSelected = selected;
        o.badgeColor = badge(state, entry.mode);
        o.badgeSize = 8;
        const ViewMode target = entry.mode;
        // The handler outlives this pass, so it copies the target. The QPointer lets the coroutine
        // notice if the menu is destroyed while a question is open.
        o.onPressed = [this, target] {
            UnhandledError::over(this).start(SideMenuLogic::changeMode(QPointer<QWidget>(this), &_env, target));
        };
        // Must follow the assignment of o.icon above, because the engine wraps that icon; the new
        // QIcon takes ownership of the engine.
        if (entry.mode == ViewMode::refAreaEditor) {
            // The pencil shrinks into the upper left so that "REF" below it stays clear of it.
            o.icon = QIcon(new ShrunkIconEngine(o.icon, 0.66));
            o.overlay = [selected](QPainter& painter, const QRectF& iconRect) {
                paintReferenceMark(painter, iconRect, selected);
            };
        }
        _buttons[i]->setOptions(std::move(o));
        _modes->setAlignment(_buttons[i], expanded ? Qt::AlignLeft : Qt::AlignHCenter);
    }

    inputs::CustomIconButtonOptions e;
    e.key = WidgetTestKeys::sideMenu().expand().value();
    e.icon = MaterialIcon::icon(expanded ? QStringLiteral("keyboard_double_arrow_left")
                                         : QStringLiteral("keyboard_double_arrow_right"));
    // Flips the flag only. The width and the arrow follow when a rebuild reads the new value
    // through readState.
    e.onPressed = [this] {
        if (_env.sideMenuNotifier) _env.sideMenuNotifier->toggle();
    };
    _expand->setOptions(std::move(e));
    _column->setAlignment(_expand, expanded ? Qt::AlignRight : Qt::AlignHCenter);
    setFixedWidth(expanded ? kExpandedWidth : kCollapsedWidth);
}

void SideMenuWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), inputs::LibraryStyle::surface());
    painter.fillRect(QRect(width() - kEdgeLine, 0, kEdgeLine, height()), QColor(0, 0, 0, 66));
}

}  // namespace app
