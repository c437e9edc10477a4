/*
 * Describes an IPv4 address setting that is held as text together with its storage format. The
 * constructor moves the common fields to the text model and keeps only the format here.
 */
#pragma once

#include "SettingItem/Model/IpFormatType.h"
#include "SettingItem/Model/SettingItemModel.h"

namespace inputs {

// An IPv4 address setting (text value).
class SettingIpFieldModel : public SettingItemModel<QString> {
public:
    struct Fields {
        QString id;
        QString label;
        QString unit;
        bool isLabelVisible = true;
        QString defaultValue;
        int order = 0;
        std::optional<std::vector<OnValueChangedProcess<QString>>> valueChangedProcesses;
        std::optional<OnValueWrittenProcess<QString>> valueWrittenProcess;
        IpFormatType formatType = IpFormatType::normal;
    };

    explicit SettingIpFieldModel(Fields f)
        : SettingItemModel<QString>(std::move(f.id), std::move(f.label), std::move(f.unit), f.isLabelVisible,
                                    std::move(f.defaultValue), f.order, std::move(f.valueChangedProcesses),
                                    std::move(f.valueWrittenProcess)),
          formatType(f.formatType) {}

    const IpFormatType formatType;
};

}  // namespace inputs
