#pragma once

#include "Dialog/RouteDialog.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace app {

// The progress of reading a scan log: title, a bar, the percentage and Cancel.
// It must be answered: Escape presses its Cancel, a click outside closes nothing, and a close
// request of the window system closes the program instead.
class LogReadProgressDialog : public inputs::RouteDialog {
    Q_OBJECT
public:
    LogReadProgressDialog(QWidget* context, const QString& title);

    // progress / size, 0 when size < 1; the percentage is its ceiling.
    void setProgress(qint64 progress, qint64 size);
    QString percentText() const;
    QPushButton* cancelButton() const { return _cancel; }

signals:
    void canceled();

private:
    QProgressBar* _bar = nullptr;
    QLabel* _percent = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace app
