/*
 * Builds the collapsible parameter panel in two forms that share the column layout, the header
 * button and the row widgets. The area editor's form creates its rows only when expanded and
 * relies on its owner to rebuild it after a toggle. The reference page's form is built once: its
 * listeners call refreshReferenceState, which brings the header, the body, the status dot and the
 * two buttons in line with the page. In both forms a factory kept by the panel is passed to the
 * rows.
 */
#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Button/CustomIconButton.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/AreaDrawData/IAreaEditorServices.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageNotifier.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingLogicFactory.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace {

constexpr int kStatusDot = 8;
constexpr int kButtonExtent = 38;

QString headerText(bool expanded) {
    const QString title =
        LocaleSettings::instance().currentTranslations().area().regionSetting().regions().parameter().title();
    return (expanded ? QStringLiteral("▾ ") : QStringLiteral("▸ ")) + title;
}

}  // namespace

QString RegionSettingItems::captionOf(const inputs::SettingItemModelBase& item) {
    return item.unit.isEmpty() ? item.label : item.label + QStringLiteral(" (") + item.unit + QStringLiteral(")");
}

// Both constructors call this first, since it installs the layout on the panel that everything
// else is added to.
QVBoxLayout* RegionSettingItems::startColumn() {
    setObjectName(AreaEditorKeys::parameters());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    return column;
}

QPushButton* RegionSettingItems::header(bool expanded) {
    auto* button = new QPushButton(headerText(expanded), this);
    button->setObjectName(AreaEditorKeys::parametersHeader());
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; font-weight: bold; padding: 6px 0; }"));
    return button;
}

RegionSettingItems::RegionSettingItems(LayerDrawRecordNotifier& model, std::vector<IntSettingItem> items,
                                       std::function<void()> onToggled, QWidget* parent)
    : QWidget(parent), _factory(std::make_unique<RegionSettingLogicFactory>(model)) {
    QVBoxLayout* column = startColumn();
    EditorModePageNotifier& page = model.services()->pageState();
    _header = header(page.parameterPanelExpanded);
    EditorModePageNotifier* state = &page;
    // The flag is flipped before the callback runs, so an owner that rebuilds the panel there
    // reads the new state. This panel does not change its own header text or rows.
    connect(_header, &QPushButton::clicked, this, [state, onToggled] {
        state->parameterPanelExpanded = !state->parameterPanelExpanded;
        if (onToggled) onToggled();
    });
    column->addWidget(_header);
    // A collapsed panel ends here with only its header; no input rows exist until it is built
    // again with the flag set.
    if (!page.parameterPanelExpanded) return;
    inputs::SettingItemWidget::Options options;
    options.showInputStatus = false;
    options.grayOutLabel = true;
    for (const IntSettingItem& item : items) {
        // Only the parameters a region of the area holds; the region-parameter page edits the
        // others (the minimum detectable size), with the values the sensor holds for them.
        if (!item || !RegionSettingLogic::isRegionItem(item->id)) continue;
        // The region items hide their own label (the region-parameter page puts it in its
        // column header): each field gets its name and unit on a line above it instead.
        if (!item->isLabelVisible) {
            auto* caption = new QLabel(captionOf(*item), this);
            caption->setObjectName(AreaEditorKeys::parameterLabel(item->id));
            caption->setWordWrap(true);
            // font() gives a copy, so the new size takes effect only through setFont.
            QFont font = caption->font();
            font.setPixelSize(14);
            caption->setFont(font);
            column->addWidget(caption);
        }
        auto* row = new inputs::SettingItemWidget(*_factory, item, options, this);
        row->setObjectName(AreaEditorKeys::parameter(item->id));
        column->addWidget(row);
    }
}

// The body is built whether or not the panel is expanded; opening and closing it later only
// changes its visibility. This is the only form that sets _reference, on which
// refreshReferenceState depends.
RegionSettingItems::RegionSettingItems(ReferencePageNotifier& page, std::vector<IntSettingItem> items, QWidget* parent)
    : QWidget(parent), _factory(std::make_unique<ReferenceSettingLogicFactory>(page)), _reference(&page) {
    QVBoxLayout* column = startColumn();
    column->setContentsMargins(8, 0, 8, 0);  // in line with the reference region panel below
    auto* headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(6);
    _status = new QLabel(this);
    _status->setObjectName(AreaEditorKeys::parametersStatus());
    _status->setFixedSize(kStatusDot, kStatusDot);
    headerRow->addWidget(_status);
    _header = header(page.isParameterPanelExpanded());
    // The click only flips the page's flag. The arrow and the body are not touched here but in
    // refreshReferenceState, so they also follow a change made elsewhere.
    connect(_header, &QPushButton::clicked, this,
            [this] { _reference->setParameterPanelExpanded(!_reference->isParameterPanelExpanded()); });
    // The stretch gives the header the rest of the row, while the dot keeps its fixed size at the
    // left.
    headerRow->addWidget(_header, 1);
    column->addLayout(headerRow);

    _body = new QWidget(this);
    auto* body = new QVBoxLayout(_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    const auto& edit = LocaleSettings::instance().currentTranslations().common().menuBar().edit();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    inputs::CustomIconButtonOptions deleteOptions;
    deleteOptions.key = AreaEditorKeys::parametersDelete();
    deleteOptions.icon = MaterialIcon::icon(MaterialIcon::deleteGlyph);
    deleteOptions.tooltip = edit.delete_();
    deleteOptions.width = kButtonExtent;
    deleteOptions.height = kButtonExtent;
    // Neither button gets a press handler here; refreshReferenceState assigns them, because
    // whether they have one depends on the current values.
    _delete = new inputs::CustomIconButton(deleteOptions, _body);
    inputs::CustomIconButtonOptions resetOptions;
    resetOptions.key = AreaEditorKeys::parametersReset();
    resetOptions.icon = MaterialIcon::icon(MaterialIcon::replay);
    resetOptions.tooltip = edit.reset();
    resetOptions.width = kButtonExtent;
    resetOptions.height = kButtonExtent;
    _reset = new inputs::CustomIconButton(resetOptions, _body);
    buttons->addWidget(_delete);
    buttons->addWidget(_reset);
    // The stretch takes up the free width, which keeps the two buttons together at the left.
    buttons->addStretch();
    body->addLayout(buttons);

    // The panel's dot shows the rows' state: the rows themselves carry no status mark.
    inputs::SettingItemWidget::Options options;
    options.showInputStatus = false;
    options.grayOutLabel = true;
    for (const IntSettingItem& item : items) {
        // Null items are skipped as in the other form, but there is no isRegionItem filter: these
        // are reference parameters, not parameters of a region.
        if (!item) continue;
        auto* row = new inputs::SettingItemWidget(*_factory, item, options, _body);
        row->setObjectName(QStringLiteral("referencePage.parameter.") + item->id);
        body->addWidget(row);
    }
    column->addWidget(_body);

    _subscriptions.push_back(page.listen([this] { refreshReferenceState(); }));
    // The connection matters because an error colours the dot only while connected. Without a
    // service the panel follows the page's changes alone.
    if (SensorServiceProvider* service = page.environment().service) {
        _subscriptions.push_back(service->connectingNotifier().listen([this] { refreshReferenceState(); }));
    }
    // This first call must stay at the end: it uses the header, body, dot and both buttons, which
    // all have to exist by now.
    refreshReferenceState();
}

RegionSettingItems::~RegionSettingItems() = default;

// Recomputes the whole visible state from the page on each call, so it can run after any change,
// in any order and repeatedly. It may only be used in the reference page's form, as the other one
// leaves _reference, _body, _status and the buttons null.
void RegionSettingItems::refreshReferenceState() {
    ReferencePageNotifier& page = *_reference;
    const bool expanded = page.isParameterPanelExpanded();
    _header->setText(headerText(expanded));
    _body->setVisible(expanded);

    // Error while a sensor is connected, else edited, else no dot.
    const GetReferenceParameterStateCommand anyParameter;
    QString dot;
    // The error test comes first, so a parameter set that is both wrong and edited shows the error
    // colour. Without a connection errors are ignored and the same set shows the edited colour.
    if (page.isConnected() && page.isError(anyParameter)) {
        dot = inputs::LibraryStyle::error().name();
    } else if (page.isEdited(anyParameter)) {
        dot = inputs::LibraryStyle::edited().name();
    }
    // Half the dot's extent as the radius makes it round: 8 pixels wide with a radius of 4. An
    // empty style sheet removes a colour set earlier, while the label keeps its place in the row.
    _status->setStyleSheet(dot.isEmpty() ? QString()
                                         : QStringLiteral("background: %1; border-radius: %2px;").arg(dot).arg(kStatusDot / 2));

    auto deleteOptions = _delete->options();
    // Cleared first because the options are a copy of the button's present ones; a handler from an
    // earlier refresh would otherwise remain after every parameter is back at its default.
    deleteOptions.onPressed = nullptr;
    if (!page.isAllParamDefault()) {
        deleteOptions.onPressed = [this] {
            // The values are put back before the repaint, so the previews are drawn from the
            // defaults.
            _reference->initializeEditValues();
            _reference->environment().repaintAllPreviews();
        };
    }
    _delete->setOptions(deleteOptions);
    auto resetOptions = _reset->options();
    resetOptions.onPressed = nullptr;
    // Reset has a handler only while something is edited, whereas Delete depends on the values
    // differing from the defaults; either button can therefore have one without the other.
    if (page.isEdited(anyParameter)) resetOptions.onPressed = [this] { _reference->resetParam(); };
    _reset->setOptions(resetOptions);
}

}  // namespace app
