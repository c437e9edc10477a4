/*
 * Loads the stored teaching choice into the shared settings state, lets the operator edit it in a
 * dialog, and writes it back to the preferences on Start. While the dialog is open the state is
 * the single source: widgets write into it, its notification runs applyMethod, and applyMethod
 * brings the value fields, the unit and the method box in line. Values are clamped before the
 * widgets are built, so no field starts outside its limits. The state can outlive the dialog, so
 * the listener is tied to the dialog's lifetime.
 */
#include "Page/Main/Dialog/TeachingSettingsDialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "Dialog/SettingsDialog.h"
#include "Page/Main/Dialog/TeachingSettingsNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/DropdownBox.h"
#include "SettingItem/SettingNumericUpDown.h"
#include "app/Translations.h"

namespace app {

namespace teaching_settings_detail {

// The order matters. A position here is the index in the dropdown and in the list of value fields,
// and show() also casts the enum value to that index, so each method's integer value must equal
// its position. The same holds for kMerges.
constexpr std::array<TeachingMethod, 3> kMethods{TeachingMethod::fixedOffset, TeachingMethod::erosion,
                                                 TeachingMethod::percentOffset};
constexpr std::array<TeachingMerge, 2> kMerges{TeachingMerge::average, TeachingMerge::minimum};

// The subscriptions of one showing, released with its dialog.
class Bindings : public QObject {
public:
    using QObject::QObject;
    std::vector<qor::Subscription> subscriptions;
};

QString methodText(TeachingMethod method) {
    const auto& texts = Translations::current().dialog().teaching().method();
    switch (method) {
    case TeachingMethod::fixedOffset: return texts.fixed();
    case TeachingMethod::erosion: return texts.erosion();
    // Leaves the switch for the return below, so a value outside the enum also gets the percent
    // text and the function always returns something.
    case TeachingMethod::percentOffset: break;
    }
    return texts.percent();
}

QString mergeText(TeachingMerge merge) {
    const auto& texts = Translations::current().dialog().teaching().merge();
    return merge == TeachingMerge::minimum ? texts.minimum() : texts.average();
}

}  // namespace teaching_settings_detail

// A negative maximum is raised to 0, since std::clamp in show() needs its upper limit to be no
// lower than 0. The preferences are held by reference and must outlive this object and the dialog
// it opens.
TeachingSettingsDialog::TeachingSettingsDialog(LocalDatabaseProvider& preferences, int maxOffset)
    : _preferences(preferences), _maxOffset(std::max(0, maxOffset)) {}

// Members are still used after the first wait, so this object must stay alive until the returned
// task has finished.
QCoro::Task<bool> TeachingSettingsDialog::show(QWidget* context, std::shared_ptr<TeachingSettingsNotifier> state) {
    namespace d = teaching_settings_detail;
    QPointer<QWidget> guard(context);
    LocalDatabaseProvider& prefs = _preferences;
    const TeachingMethod method = teachingMethodByName((co_await prefs.teachingMethodName().getValue()).toStdString());
    state->setCurrentMethod(method);
    const int storedValue = static_cast<int>(co_await prefs.teachingMethodValue().getValue());
    // Only one value is stored, and it belongs to the stored method. With erosion and 25 in the
    // preferences, erosion becomes 25 while the other two methods keep what the state already
    // held.
    state->setMethodValue(method, storedValue);
    state->setCurrentMerge(teachingMergeByName((co_await prefs.teachingMergeName().getValue()).toStdString()));
    state->setDoSimplify(co_await prefs.doSimplify().getValue());
    // The reads above can suspend, and the screen may have been closed or hidden meanwhile. The
    // state has been loaded by then, but no dialog is built.
    if (!guard || !guard->isVisible()) co_return false;

    const QString key = screenKey();
    const auto& texts = Translations::current().dialog().teaching();
    const int maxOffset = _maxOffset;
    const auto maximumOf = [maxOffset](TeachingMethod m) {
        return m == TeachingMethod::percentOffset ? 100 : maxOffset;
    };
    // A stored value beyond the method's range is held at its edge, and is what Start stores.
    for (const TeachingMethod m : d::kMethods) {
        // With a maximum offset of 30, a fixed offset of 45 becomes 30, while a percentage of 45
        // stays, as its limit is 100.
        state->setMethodValue(m, std::clamp(state->methodValue(m), 0, maximumOf(m)));
    }

    // Method row: the method, its value (one field per method, only the current one shown, so
    // each keeps its own limits and value) and the unit.
    auto* methodRow = new QWidget;
    methodRow->setObjectName(key + QStringLiteral(".methodRow"));
    auto* methodLayout = new QHBoxLayout(methodRow);
    methodLayout->setContentsMargins(0, 0, 0, 0);
    methodLayout->addWidget(new QLabel(texts.method().title() + QStringLiteral(": ")));
    auto* methodBox = new inputs::DropdownBox;
    methodBox->setObjectName(key + QStringLiteral(".method"));
    for (const TeachingMethod m : d::kMethods) methodBox->addItem(d::methodText(m));
    methodBox->setCurrentIndex(static_cast<int>(state->currentMethod()));
    methodLayout->addWidget(methodBox);
    std::vector<inputs::SettingNumericUpDown*> fields;
    for (const TeachingMethod m : d::kMethods) {
        inputs::NumericBinding binding;
        binding.min = 0;
        binding.max = maximumOf(m);
        binding.step = 1;
        binding.fractionDigits = 0;
        binding.commitOnRepeat = false;
        binding.upDownVisible = true;
        binding.width = 80;
        binding.defaultValue = 10;
        binding.currentValue = [state, m] { return static_cast<double>(state->methodValue(m)); };
        // Rounds instead of cutting off, so a double such as 11.9999 is kept as 12 and not 11.
        binding.commit = [state, m](double value) { state->setMethodValue(m, static_cast<int>(std::lround(value))); };
        auto* field = new inputs::SettingNumericUpDown(binding);
        field->setObjectName(key + QStringLiteral(".value.") + QString::fromUtf8(teachingMethodName(m).data()));
        field->setVisible(m == state->currentMethod());
        methodLayout->addWidget(field);
        // Added in the order of kMethods, which applyMethod relies on when it pairs fields[i] with
        // kMethods[i].
        fields.push_back(field);
    }
    auto* unit = new QLabel;
    unit->setObjectName(key + QStringLiteral(".unit"));
    methodLayout->addWidget(unit);
    methodLayout->addStretch();

    // Merge row.
    auto* mergeRow = new QWidget;
    mergeRow->setObjectName(key + QStringLiteral(".mergeRow"));
    auto* mergeLayout = new QHBoxLayout(mergeRow);
    mergeLayout->setContentsMargins(0, 0, 0, 0);
    mergeLayout->addWidget(new QLabel(texts.merge().title() + QStringLiteral(": ")));
    auto* mergeBox = new inputs::DropdownBox;
    mergeBox->setObjectName(key + QStringLiteral(".merge"));
    for (const TeachingMerge m : d::kMerges) mergeBox->addItem(d::mergeText(m));
    mergeBox->setCurrentIndex(static_cast<int>(state->currentMerge()));
    mergeLayout->addWidget(mergeBox);
    mergeLayout->addStretch();

    // Reduction row.
    auto* simplify = new QCheckBox(texts.others().title());
    simplify->setObjectName(key + QStringLiteral(".doSimplify"));
    simplify->setChecked(state->doSimplify());

    // All four settings are copied before the first write, so a change of the state during the
    // waits cannot mix old and new values. The writes are separate: if one throws, those before it
    // stay stored.
    auto onStart = [state, &prefs]() -> QCoro::Task<> {
        const TeachingMethod current = state->currentMethod();
        const int value = state->getMethodValue();
        const TeachingMerge merge = state->currentMerge();
        const bool reduce = state->doSimplify();
        co_await prefs.teachingMethodName().setValue(QString::fromUtf8(teachingMethodName(current).data()));
        co_await prefs.teachingMethodValue().setValue(value);
        co_await prefs.teachingMergeName().setValue(QString::fromUtf8(teachingMergeName(merge).data()));
        co_await prefs.doSimplify().setValue(reduce);
    };
    inputs::SettingsDialog::Options options;
    options.okButtonLabel = texts.start();
    options.dismissible = false;
    // A failure of Start is reported, and the dialog still closes instead of keeping its buttons locked.
    auto* dialog = new inputs::SettingsDialog(context, {methodRow, mergeRow, simplify},
                                              UnhandledError::shielded(context, onStart), texts.title(), 400, options);
    dialog->setObjectName(key);

    // Runs on each notification of the state, including those for the merge and the reduction
    // flag, where it just sets the same things again. The field that becomes visible is refreshed
    // so that it shows the state's value for its method.
    const auto applyMethod = [state, fields, unit, methodBox] {
        const TeachingMethod current = state->currentMethod();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            fields[i]->setVisible(d::kMethods[i] == current);
            if (d::kMethods[i] == current) fields[i]->refresh();
        }
        unit->setText(current == TeachingMethod::percentOffset ? QStringLiteral("%") : QStringLiteral("mm"));
        // Choosing a method in the box sets the state, which notifies and leads back here. The box
        // already has the new index then, so the chain ends.
        if (methodBox->currentIndex() != static_cast<int>(current)) methodBox->setCurrentIndex(static_cast<int>(current));
    };
    // Fills the still empty unit label and sets the first visibility, because the listener below
    // runs only on later changes.
    applyMethod();
    // A child of the dialog, so the subscription goes when the dialog does. applyMethod holds
    // plain pointers to the dialog's widgets and must not be called after that.
    auto* bindings = new d::Bindings(dialog);
    bindings->subscriptions.push_back(state->listen(applyMethod));
    QObject::connect(methodBox, &QComboBox::currentIndexChanged, dialog, [state](int index) {
        // QComboBox reports -1 when no item is current; such an index is ignored and the method
        // stays.
        if (index >= 0 && index < static_cast<int>(d::kMethods.size())) state->setCurrentMethod(d::kMethods[index]);
    });
    QObject::connect(mergeBox, &QComboBox::currentIndexChanged, dialog, [state](int index) {
        if (index >= 0 && index < static_cast<int>(d::kMerges.size())) state->setCurrentMerge(d::kMerges[index]);
    });
    QObject::connect(simplify, &QCheckBox::toggled, dialog, [state](bool on) { state->setDoSimplify(on); });

    _dialog = dialog;
    const std::optional<bool> result = co_await inputs::SettingsDialog::show(dialog);
    // Cancel and a close without an answer both give false. Edits stay in the state even then; the
    // next showing reloads the stored choice over them, but values typed for the other methods
    // remain.
    co_return result.value_or(false);
}

}  // namespace app
