#pragma once

#include <QWidget>

#include "SettingItem/Logic/InputLogicFactory.h"
#include "SettingItem/Model/SettingContainerModel.h"

namespace inputs {

class SettingItemWidget;

// A titled group of setting rows: the title, a grey divider, then one row per
// item; the rows scroll horizontally together.
class SettingContainerWidget : public QWidget {
    Q_OBJECT
public:
    SettingContainerWidget(const SettingContainerModel& model, InputLogicFactory& factory, QWidget* parent = nullptr);

    const QList<SettingItemWidget*>& rows() const { return _rows; }

private:
    QList<SettingItemWidget*> _rows;
};

}  // namespace inputs
