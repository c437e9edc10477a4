#pragma once

#include <QWidget>

#include "SettingItem/Logic/InputStatus.h"

namespace inputs {

// The edit-state mark of a row: nothing for normal, a teal dot for edited, the
// error icon in red for error.
class InputStatusIndicator : public QWidget {
    Q_OBJECT
public:
    explicit InputStatusIndicator(InputStatus status = InputStatus::normal, QWidget* parent = nullptr);

    void setStatus(InputStatus status);
    InputStatus status() const { return _status; }

    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InputStatus _status;
};

}  // namespace inputs
