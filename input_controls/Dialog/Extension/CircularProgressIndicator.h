#pragma once

#include <QTimer>
#include <QWidget>

namespace inputs {

// An indeterminate circular progress indicator: a rotating arc.
class CircularProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit CircularProgressIndicator(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer _timer;
    int _phase = 0;
};

}  // namespace inputs
