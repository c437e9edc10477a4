#pragma once

#include <memory>
#include <optional>

#include <QWidget>

#include "Common/ObservableValue.h"

class QCheckBox;

namespace inputs {

// "Do not show the dialog next time": a checkbox bound to the dialog's
// observable (absent reads as unticked).
class NotShowDialogCheckbox : public QWidget {
    Q_OBJECT
public:
    using Value = qor::ObservableValue<std::optional<bool>>;

    explicit NotShowDialogCheckbox(std::shared_ptr<Value> value, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return _box; }

private:
    std::shared_ptr<Value> _value;
    QCheckBox* _box = nullptr;
    qor::Subscription _subscription;
};

}  // namespace inputs
