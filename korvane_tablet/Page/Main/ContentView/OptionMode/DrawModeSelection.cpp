/*
 * Offers three radio buttons for the draw mode of one trace, followed by a SizeSelection that
 * shares the same observable mode. The observable is the common state: loading a stored name or
 * clicking a radio sets it, and its listener checks the matching button. A click also saves the
 * name and calls the environment's setter for that trace. The intensity flag chosen at
 * construction decides which preference and which setter are used.
 */
#include "Page/Main/ContentView/OptionMode/DrawModeSelection.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/ContentView/OptionMode/SizeSelection.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

DrawModeSelection::DrawModeSelection(OptionPageEnvironment& environment, bool intensity,
                                     std::shared_ptr<qor::ObservableValue<DrawMode>> drawMode, QWidget* parent)
    : QWidget(parent), _environment(environment), _intensity(intensity), _drawMode(std::move(drawMode)) {
    const auto& plotting = Translations::current().option().measurement().plotting();
    const QString trace = intensity ? QStringLiteral("intensity") : QStringLiteral("range");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The group is exclusive, so checking one button unchecks the other two.
    auto* group = new QButtonGroup(this);
    const DrawMode modes[] = {DrawMode::polygon, DrawMode::line, DrawMode::dot};
    const QString texts[] = {plotting.fill(), plotting.line(), plotting.dot()};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(OptionPageKey::drawMode(trace, DrawModeName::name(modes[i])));
        group->addButton(radio);
        _radios[i] = radio;
        row->addWidget(radio);
        row->addWidget(OptionText::label(texts[i], this));
        row->addSpacing(16);
        // Copied per pass, so each button keeps its own mode after the loop has ended.
        const DrawMode mode = modes[i];
        connect(radio, &QRadioButton::clicked, this, [this, mode] { updateMode(mode); });
    }
    // The member is passed on because the parameter was moved from and is now empty.
    _size = new SizeSelection(environment, intensity, _drawMode, this);
    row->addWidget(_size);
    setFixedHeight(48);
    _subscription = _drawMode->listen([this] { refresh(); });
    // Checks the button for the current value right away, before the stored one has been read.
    refresh();
    auto& item = intensity ? environment.preferences->intensityDrawMode() : environment.preferences->rangeDrawMode();
    // The callback holds the observable itself instead of the widget, so it stays valid even if
    // the widget is destroyed first.
    std::shared_ptr<qor::ObservableValue<DrawMode>> shared = _drawMode;
    // An unknown or empty stored name becomes polygon. Only the observable is set here; the
    // environment's setter is not called.
    OptionFieldRead::afterFrame(this, item.getValue(),
                                [shared](const QString& name) { shared->set(DrawModeName::fromName(name)); });
}

QRadioButton* DrawModeSelection::radio(DrawMode mode) const { return _radios[static_cast<int>(mode)]; }

// setChecked does not emit clicked, so following the observable does not lead back into
// updateMode.
void DrawModeSelection::refresh() { radio(_drawMode->value())->setChecked(true); }

// Sets the shared mode first, so that its listeners follow, then starts the save by name and
// finally informs the environment if it has a setter.
void DrawModeSelection::updateMode(DrawMode mode) {
    _drawMode->set(mode);
    auto& prefs = *_environment.preferences;
    auto& item = _intensity ? prefs.intensityDrawMode() : prefs.rangeDrawMode();
    UnhandledError::over(this).start(item.setValue(DrawModeName::name(mode)));
    const auto& apply = _intensity ? _environment.setIntensityDrawMode : _environment.setRangeDrawMode;
    if (apply) apply(mode);
    refresh();
}

}  // namespace app
