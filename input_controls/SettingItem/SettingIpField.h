#pragma once

#include <memory>

#include "Dialog/Element/EnteredTextNotifier.h"
#include "SettingItem/Logic/BaseInputLogic.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/SettingInputElement.h"

namespace inputs {

class IpField;

// The IP address input of a row: an IpField 140 px wide. A valid address is
// committed in the model's stored form when the field loses the focus; an
// invalid text makes the field show the stored address again.
class SettingIpField : public SettingInputElement {
    Q_OBJECT
public:
    SettingIpField(std::shared_ptr<BaseInputLogic<QString>> logic, std::shared_ptr<const SettingIpFieldModel> model,
                   QWidget* parent = nullptr);

    void refresh() override;
    std::optional<BroughtIntoRange> commitTyped() override;

    IpField* ipField() const { return _field; }
    const std::shared_ptr<EnteredTextNotifier>& entered() const { return _entered; }

private:
    QString shownForm() const;

    std::shared_ptr<BaseInputLogic<QString>> _logic;
    std::shared_ptr<const SettingIpFieldModel> _model;
    std::shared_ptr<EnteredTextNotifier> _entered = std::make_shared<EnteredTextNotifier>();
    IpField* _field = nullptr;
};

}  // namespace inputs
