/*
 * Connects an IP text field to a string logic, converting between the stored address and the one
 * shown. shownForm() converts on the way out and the focus-lost callback converts back, both by
 * the model's formatType, so the two must stay a matching pair. The text itself lives in _entered,
 * which is shared with the field.
 */
#include "SettingItem/SettingIpField.h"

#include <QHBoxLayout>

#include "Dialog/Element/IpAddress.h"
#include "Dialog/Element/IpField.h"

namespace inputs {

SettingIpField::SettingIpField(std::shared_ptr<BaseInputLogic<QString>> logic,
                               std::shared_ptr<const SettingIpFieldModel> model, QWidget* parent)
    : SettingInputElement(parent), _logic(std::move(logic)), _model(std::move(model)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _entered->assignSilently(shownForm());
    IpField::Options options;
    options.enabled = _logic->enabled()->value();
    options.onFocusLost = [this](std::optional<QString> address) {
        if (address) {
            _logic->setCurrentValue(_model->formatType == IpFormatType::zeroPadding ? IpAddress::toZeroPadded(*address)
                                                                                      : *address);
        } else {
            _entered->publish(shownForm());
        }
    };
    _field = new IpField(_entered, std::move(options), this);
    _field->setFixedWidth(140);
    layout->addWidget(_field);
    refresh();
}

QString SettingIpField::shownForm() const {
    const QString stored = _logic->currentValue();
    return _model->formatType == IpFormatType::zeroPadding ? IpAddress::fromZeroPadded(stored) : stored;
}

// An address is either taken or replaced, with no range to be brought into, so nothing is reported
// to the caller.
std::optional<BroughtIntoRange> SettingIpField::commitTyped() {
    _field->commitTyped();
    return std::nullopt;
}

void SettingIpField::refresh() {
    _entered->set(shownForm());
    _field->setFieldEnabled(_logic->enabled()->value());
}

}  // namespace inputs
