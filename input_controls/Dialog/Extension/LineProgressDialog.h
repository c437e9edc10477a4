#pragma once

#include "Dialog/RouteDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace inputs {

// A modal dialog with a title, a progress bar, the text "done / total" and
// optionally a Cancel button. It must be answered: Escape presses its Cancel when it shows one
// and closes nothing else; a close request of the window system closes the program instead.
class LineProgressDialog : public RouteDialog {
    Q_OBJECT
public:
    LineProgressDialog(QWidget* context, const QString& title, int total, bool visibleCancel);

    void setDone(int done);

    QPushButton* cancelButton() const { return _cancel; }

signals:
    void canceled();

private:
    int _total;
    QProgressBar* _bar = nullptr;
    QLabel* _count = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace inputs
