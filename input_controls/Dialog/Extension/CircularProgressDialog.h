#pragma once

#include <optional>

#include "Dialog/RouteDialog.h"

class QPushButton;

namespace inputs {

// A modal dialog with a title and an indeterminate circular indicator, and
// optionally a Cancel button. It must be answered: Escape presses its Cancel when it shows one
// and closes nothing else; a close request of the window system closes the program instead.
class CircularProgressDialog : public RouteDialog {
    Q_OBJECT
public:
    CircularProgressDialog(QWidget* context, const QString& title, const std::optional<QString>& key,
                           bool centredTitle, bool visibleCancel);

    QPushButton* cancelButton() const { return _cancel; }

signals:
    void canceled();

private:
    QPushButton* _cancel = nullptr;
};

}  // namespace inputs
