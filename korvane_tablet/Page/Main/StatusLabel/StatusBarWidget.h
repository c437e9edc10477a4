#pragma once

#include <QWidget>

#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/StatusLabel/StatusBarEnvironment.h"

class QLabel;

namespace app {

class StatusLabel;

// The thin strip along the bottom of the main window: sensor model, connection,
// recording, teaching and single-layer mode on the left; pause, step grouping,
// rotation lock and plot view on the right. No controls; every label follows state.
class StatusBarWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    // `environment` must outlive the widget.
    explicit StatusBarWidget(StatusBarEnvironment& environment, QWidget* parent = nullptr);

    void rebuild();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusBarEnvironment& _env;
    StatusLabel* _model = nullptr;
    StatusLabel* _connection = nullptr;
    StatusLabel* _recording = nullptr;
    StatusLabel* _teaching = nullptr;
    StatusLabel* _singleLayer = nullptr;
    StatusLabel* _pausing = nullptr;
    StatusLabel* _grouping = nullptr;
    StatusLabel* _rotationLock = nullptr;
    StatusLabel* _plotView = nullptr;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
