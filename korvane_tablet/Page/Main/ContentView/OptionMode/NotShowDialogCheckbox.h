#pragma once

#include <QWidget>

#include "Common/Subscription.h"

class QCheckBox;

namespace app {

struct OptionPageEnvironment;

// Skip the logging settings dialog when a recording starts (`notShowLoggingSetting`).
// Rebuilt whenever the item is written anywhere.
class NotShowDialogCheckbox : public QWidget {
    Q_OBJECT
public:
    NotShowDialogCheckbox(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return _box; }

private:
    void rebuild();

    OptionPageEnvironment& _environment;
    QCheckBox* _box = nullptr;
    qor::Subscription _subscription;
};

}  // namespace app
