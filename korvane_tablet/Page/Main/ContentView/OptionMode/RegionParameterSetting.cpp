/*
 * Shows the per-area flag as two radio buttons and carries out a change of it. A click starts
 * RegionParameterSettingChoice::run(), which may ask for confirmation and unify the regions before
 * it sets the flag and stores it. The flag, not the radios, holds the truth: refresh() sets the
 * radios from it after a change, a refusal or an outside update.
 */
#include "Page/Main/ContentView/OptionMode/RegionParameterSetting.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Dialog/MessageDialog.h"
#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

// The choice of the radio that is not selected.
struct RegionParameterSettingChoice {
    static QCoro::Task<> run(QPointer<RegionParameterSetting> self, OptionPageEnvironment* environment, bool perArea) {
        // While a confirmation is open, further clicks start nothing, so there is at most one
        // dialog per widget.
        if (!self || self->_asking) co_return;
        const bool current = environment->setDelayForEachArea.value();
        if (perArea == current) {
            self->refresh();
            co_return;
        }
        // The values differ here, so a current value of false means the move is to per area. The
        // opposite move needs no question.
        if (!current) {
            // Without a comparison operation the regions count as equal, and the flag changes
            // without a question.
            const bool same = environment->regionParamsSameValue ? environment->regionParamsSameValue() : true;
            if (!same) {
                self->_asking = true;
                // The click has already checked the new radio; this puts the old choice back while
                // the question is open.
                self->refresh();
                inputs::MessageDialog dialog(self);
                const bool agreed =
                    co_await dialog.showConfirm(Translations::current().message().areaEdit().toPerRegion());
                // The widget may have been deleted while the dialog was open, so this check comes
                // before any member is touched.
                if (!self) co_return;
                self->_asking = false;
                if (!agreed) {
                    self->refresh();
                    co_return;
                }
                // Regions are unified before the flag changes, so whoever follows the flag finds
                // them already equal.
                if (environment->changeRegionParamsToPerArea) environment->changeRegionParamsToPerArea();
            }
        }
        environment->setDelayForEachArea.set(perArea);
        self->refresh();
        // The store is written last, so the flag and the radios do not wait for it. Nothing
        // touches the widget after this point, which is why no further check follows.
        co_await environment->preferences->isSetDelayForEachArea().setValue(perArea);
    }
};

RegionParameterSetting::RegionParameterSetting(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    const auto& texts = Translations::current().option().areaEditSetting();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each radio sits in its own line widget, so Qt's exclusivity among siblings would not link
    // them; the group does.
    auto* group = new QButtonGroup(this);
    const auto addRow = [&](const QString& key, const QString& text, bool value) {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* radio = new QRadioButton(line);
        radio->setObjectName(key);
        group->addButton(radio);
        row->addWidget(radio);
        row->addWidget(OptionText::label(text, line));
        row->addStretch(1);
        line->setFixedHeight(40);
        column->addWidget(line);
        QPointer<RegionParameterSetting> self(this);
        OptionPageEnvironment* env = &_environment;
        connect(radio, &QRadioButton::clicked, this, [self, env, value] {
            UnhandledError::over(self).start(RegionParameterSettingChoice::run(self, env, value));
        });
        return radio;
    };
    _perArea = addRow(OptionPageKey::perArea(), texts.perArea(), true);
    _perRegion = addRow(OptionPageKey::perRegion(), texts.perRegion(), false);
    // refresh() dereferences both radios, so they are created before the subscription and the
    // first call.
    _subscription = environment.setDelayForEachArea.subscribe([this] { refresh(); });
    refresh();
}

// Checking one radio unchecks the other through the group. setChecked() does not emit clicked, so
// this never starts another choice.
void RegionParameterSetting::refresh() {
    (_environment.setDelayForEachArea.value() ? _perArea : _perRegion)->setChecked(true);
}

}  // namespace app
