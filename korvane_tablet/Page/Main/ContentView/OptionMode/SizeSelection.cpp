/*
 * Keeps one trace's dot size in step between the stored preference, the drawing callback and the
 * drop-down. The stored name is read into _value, and a change of _value or of the shared draw
 * mode runs refresh(), which sets the box's index and lock. A pick by the user takes the other
 * way: chosen() writes the preference, applies the drawn size and only then sets _value.
 */
#include "Page/Main/ContentView/OptionMode/SizeSelection.h"

#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/DropdownBox.h"

namespace app {

SizeSelection::SizeSelection(OptionPageEnvironment& environment, bool intensity,
                             std::shared_ptr<qor::ObservableValue<DrawMode>> drawMode, QWidget* parent)
    : QWidget(parent), _environment(environment), _intensity(intensity), _drawMode(std::move(drawMode)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    _box = new inputs::DropdownBox(this);
    _box->setObjectName(OptionPageKey::dotSize(intensity ? QStringLiteral("intensity") : QStringLiteral("range")));
    QFont font = _box->font();
    font.setPixelSize(15);
    _box->setFont(font);
    for (DotSize size : {DotSize::large, DotSize::medium, DotSize::small}) {
        _box->addItem(DotSizeName::label(size), static_cast<int>(size));
    }
    _box->setMinimumWidth(110);
    row->addWidget(_box);
    // activated is emitted for user picks only, so the setCurrentIndex() in refresh() does not
    // come back here as a choice.
    connect(_box, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) chosen(static_cast<DotSize>(_box->itemData(index).toInt()));
    });
    _subscriptions.push_back(_value.listen([this] { refresh(); }));
    _subscriptions.push_back(_drawMode->listen([this] { refresh(); }));
    refresh();
    auto& item = intensity ? _environment.preferences->intensityDotsize() : _environment.preferences->rangeDotsize();
    // The QPointer turns null when the widget is destroyed, so a value that arrives later is
    // dropped.
    QPointer<SizeSelection> self(this);
    OptionFieldRead::atOnce(this, item.getValue(), [self](const QString& name) {
        if (self) self->_value.set(DotSizeName::fromName(name));
    });
}

void SizeSelection::refresh() {
    const bool usable = _drawMode->value() == DrawMode::dot;
    _box->setCurrentIndex(_box->findData(static_cast<int>(_value.value())));
    _box->setEnabled(usable);
    _box->setLocked(!usable);
}

void SizeSelection::chosen(DotSize size) {
    if (_drawMode->value() != DrawMode::dot) {
        // The pick has already moved the box's index, so refresh() puts it back to the size still
        // held in _value.
        refresh();
        return;
    }
    auto& prefs = *_environment.preferences;
    auto& item = _intensity ? prefs.intensityDotsize() : prefs.rangeDotsize();
    UnhandledError::over(this).start(item.setValue(DotSizeName::name(size)));
    const auto& apply = _intensity ? _environment.setIntensityDotSize : _environment.setRangeDotSize;
    if (apply) apply(DotSizeName::drawnSize(size));
    _value.set(size);
}

}  // namespace app
