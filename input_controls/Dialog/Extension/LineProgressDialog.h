#pragma once

#include "Dialog/RouteDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace inputs {

// A modal dialog with a title, a progress bar, the text "done / total" and
// optionally a Cancel button. It must be answered: Escape does not close it.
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
