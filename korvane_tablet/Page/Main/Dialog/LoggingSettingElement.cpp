/*
 * Builds the rows of the logging settings as plain widgets that store nothing themselves. Starting
 * values come in as arguments, and the operator's edits leave through the callbacks given to each
 * builder. The split-interval and maximum-time rows work through a MirrorInputLogic instead: the
 * caller first makes the logic from the matching model function here and then hands it to the row
 * builder. The logic stays shared with the caller, which can act on the row through it afterwards.
 */
#include "Page/Main/Dialog/LoggingSettingElement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>

#include <algorithm>

#include "Dialog/Element/SaveDestination.h"
#include "Page/Main/Dialog/FocusInWatcher.h"
#include "Page/Main/Dialog/MirrorLogicFactory.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Main/UnhandledError.h"
#include "SettingItem/DropdownBox.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"

namespace app {

namespace {

// The size is set in pixels, not points, so the labels match the 15 pixel text of the prefix
// field.
QLabel* loggingRowText(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(15);
    label->setFont(font);
    return label;
}

// Fetched anew on each call rather than kept, so a row takes its texts from the translations
// current when it is built.
const TranslationsDialogLogging& loggingTexts() { return Translations::current().dialog().logging(); }

// A setting row scrolls its line when it is narrower than the line: keep it as wide.
void loggingRowFitContents(inputs::SettingItemWidget* row) {
    if (auto* scroll = row->findChild<QScrollArea*>(); scroll && scroll->widget()) {
        // The width is the line's size hint plus 40, but at least 360: a hint of 300 gives 340 and
        // so 360, while a hint of 400 gives 440.
        row->setMinimumWidth(std::max(360, scroll->widget()->sizeHint().width() + 40));
    }
}

}  // namespace

QValidator* LoggingSettingElement::prefixValidator(QObject* parent) {
    // The count starts at 0, so an empty label is valid too. The upper bound is filled in from
    // kMaxPrefixLength, which also limits the field's length, so the two cannot drift apart.
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-zA-Z0-9._\\-]{0,%1}").arg(kMaxPrefixLength)), parent);
}

bool LoggingSettingElement::isPrefixCharacter(QChar c) {
    const char16_t u = c.unicode();
    // Compares plain ASCII ranges instead of asking QChar for letters or digits, which would also
    // let accented letters and full-width digits through. The set must stay the same as the one in
    // prefixValidator.
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '.' || u == '_' ||
           u == '-';
}

std::vector<inputs::SelectItemRecord<inputs::SettingInt>> LoggingSettingElement::splitMinutesItems() {
    const auto& split = loggingTexts().splitMinutes();
    // The second member of each pair is the value in minutes that the logic reports; -1 stands
    // outside the range of real intervals, so it cannot be mistaken for one.
    return {{split.tenMinutes(), 10}, {split.sixtyMinutes(), 60}, {split.splitOffMessage(), -1}};
}

inputs::SaveDestination* LoggingSettingElement::saveDestination(const QString& screen, const QString& folder,
                                                                std::function<void(const QString&)> onChanged,
                                                                Chooser chooser, QWidget* parent) {
    auto* row = new inputs::SaveDestination(folder, std::move(onChanged),
                                            UnhandledError::shielded(parent, std::move(chooser)), parent);
    row->setObjectName(screen + QStringLiteral(".saveDestination"));
    return row;
}

QWidget* LoggingSettingElement::filePrefix(const QString& screen, const QString& text,
                                           std::function<void(const QString&)> onEdited,
                                           std::function<void()> onFocusIn, int fieldWidth, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(screen + QStringLiteral(".filePrefixRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(loggingRowText(loggingTexts().filePrefix() + QStringLiteral(": "), row));
    auto* field = new QLineEdit(row);
    field->setObjectName(screen + QStringLiteral(".filePrefix"));
    // Text set afterwards is cut to this length as well, so a longer starting label is displayed
    // with its first 50 characters only.
    field->setMaxLength(kMaxPrefixLength);
    field->setValidator(prefixValidator(field));
    field->setText(text);
    field->setFixedWidth(fieldWidth);
    field->setMinimumHeight(36);
    QFont font = field->font();
    font.setPixelSize(15);
    field->setFont(font);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: none; border-bottom: 1px solid #9E9E9E;"
                                        " background: transparent; padding: 2px 4px; }"
                                        "QLineEdit:focus { border-bottom: 2px solid #009688; }"));
    // Not kept in a variable because the watcher makes itself a child of the field and is deleted
    // with it.
    new FocusInWatcher(field, std::move(onFocusIn));
    // textEdited reports only what the operator types, not setText, so filling in the starting
    // text does not come back as an edit. An empty callback is allowed.
    QObject::connect(field, &QLineEdit::textEdited, row, [onEdited = std::move(onEdited)](const QString& value) {
        if (onEdited) onEdited(value);
    });
    layout->addWidget(field);
    // The stretch takes up the spare width, which keeps the label and the field together at the
    // left.
    layout->addStretch(1);
    row->setFixedHeight(48);
    return row;
}

std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> LoggingSettingElement::splitMinutesModel() {
    inputs::SettingDropdownModel::Fields fields;
    fields.id = QStringLiteral("splitMinutes");
    fields.label = loggingTexts().splitMinutes().title();
    // Must be one of the values in splitMinutesItems, here the ten-minute entry.
    fields.defaultValue = 10;
    fields.items = splitMinutesItems();
    return std::make_shared<const inputs::SettingDropdownModel>(std::move(fields));
}

inputs::SettingItemWidget* LoggingSettingElement::splitMinutes(
    const QString& screen, std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> logic, QWidget* parent) {
    // The logic must not be null. It is copied into the factory, not moved, because the model is
    // read from it two steps later.
    MirrorLogicFactory<inputs::SettingInt> factory(logic);
    inputs::SettingItemWidgetOptions options;
    options.showInputStatus = false;
    auto* row = new inputs::SettingItemWidget(factory, logic->modelPointer(), options, parent);
    row->setObjectName(screen + QStringLiteral(".splitMinutes"));
    // The wider box is set before the row is fitted, so that the fitting measures the line with
    // it. If the row's element is not a dropdown, the step is skipped.
    if (auto* dropdown = qobject_cast<inputs::SettingDropdown*>(row->element())) dropdown->box()->setMinimumWidth(120);
    loggingRowFitContents(row);
    return row;
}

std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> LoggingSettingElement::maxLoggingTimeModel() {
    inputs::SettingNumericIntModel::Fields fields;
    fields.id = QStringLiteral("maxLoggingTime");
    fields.label = loggingTexts().maxLoggingTime().title();
    fields.unit = loggingTexts().maxLoggingTime().unit();
    // The default equals the upper bound, so an untouched row stands at the longest time it can
    // offer. Going beyond 60 minutes is not a matter of this range but of the separate switch that
    // lifts the limit.
    fields.defaultValue = 60;
    fields.min = 1;
    fields.max = 60;
    fields.step = 1;
    fields.fractionDigits = 0;
    fields.commitOnRepeat = false;
    fields.upDownVisible = true;
    return std::make_shared<const inputs::SettingNumericIntModel>(std::move(fields));
}

inputs::SettingItemWidget* LoggingSettingElement::maxLoggingTime(
    const QString& screen, std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> logic, QWidget* parent) {
    // The row works on the caller's logic, not on one of its own. That is how the dialog can
    // disable this row while the limit is lifted, by calling setEnabled on the logic it kept.
    MirrorLogicFactory<inputs::SettingInt> factory(logic);
    inputs::SettingItemWidgetOptions options;
    options.showInputStatus = false;
    auto* row = new inputs::SettingItemWidget(factory, logic->modelPointer(), options, parent);
    row->setObjectName(screen + QStringLiteral(".maxLoggingTime"));
    loggingRowFitContents(row);
    return row;
}

QWidget* LoggingSettingElement::ignoreMaxLoggingTime(const QString& screen, bool value,
                                                     std::function<void(bool)> onToggled, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(screen + QStringLiteral(".ignoreMaxLoggingTimeRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The longest line of the dialog: where it does not fit beside the switch it wraps, whole
    // with its colon, rather than being cut.
    QLabel* text = loggingRowText(loggingTexts().ignoreMaxTime().title() + QStringLiteral(":"), row);
    text->setObjectName(screen + QStringLiteral(".ignoreMaxLoggingTimeText"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* toggle = new ToggleSwitch(row);
    toggle->setObjectName(screen + QStringLiteral(".ignoreMaxLoggingTime"));
    // Set before the signal is connected, so the starting value does not reach onToggled and
    // cannot set off the notice about the lifted limit.
    toggle->setChecked(value);
    QObject::connect(toggle, &ToggleSwitch::clicked, row, [onToggled = std::move(onToggled)](bool checked) {
        if (onToggled) onToggled(checked);
    });
    layout->addWidget(toggle);
    layout->addStretch(1);
    row->setFixedHeight(48);
    return row;
}

}  // namespace app
