/*
 * Shows the sensor, recording and view status as a row of labels. The constructor creates every
 * label once, subscribes to the environment's triggers and runs the first rebuild(). Each rebuild
 * takes one state snapshot and sets text, icon, colour and visibility from it, so labels come and
 * go by being shown or hidden, not by being created or deleted. The left group sits in a scroll
 * area that absorbs shortage of width, while the right group lies directly in the row.
 */
#include "Page/Main/StatusLabel/StatusBarWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/StatusLabel/StatusLabel.h"
#include "i18n/TranslationProvider.h"

namespace app {

namespace status_bar_detail {

const QColor kActive(0xFF7CB342u);  // light green 600
const QColor kGrey(0xFF9E9E9Eu);
const QColor kRed(0xFFF44336u);
const QColor kText(0xFF212121u);

// The modes for which the view label is shown. The step grouping of a live connection depends on
// them too, so a mode added here affects both labels.
bool isCanvasMode(ViewMode mode) {
    return mode == ViewMode::monitor || mode == ViewMode::areaEditor || mode == ViewMode::refAreaEditor ||
           mode == ViewMode::ioSimulation;
}

}  // namespace status_bar_detail

StatusBarWidget::StatusBarWidget(StatusBarEnvironment& environment, QWidget* parent)
    : QWidget(parent), _env(environment) {
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    // The bottom margin of 1 leaves room for the line that paintEvent draws.
    row->setContentsMargins(8, 0, 8, 1);
    row->setSpacing(0);

    // A scroll area can be narrower than its content, so a long product name is cut off at the
    // edge instead of forcing the window wider. The bars stay off because they would cover the
    // labels in this low row.
    auto* scroll = new QScrollArea(this);
    // Only labels: nothing here for the keyboard.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the inner widget grow to the full width of the area, so that the stretch after the
    // labels can hold them to the left.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* left = new QWidget;
    left->setAutoFillBackground(false);
    auto* leftRow = new QHBoxLayout(left);
    leftRow->setContentsMargins(0, 0, 0, 0);
    leftRow->setSpacing(0);
    _model = new StatusLabel(left);
    _connection = new StatusLabel(left);
    _connection->setSideSpace(0, 8);
    _recording = new StatusLabel(left);
    WidgetTestKeys::statusLabel().rec().applyTo(_recording);
    _teaching = new StatusLabel(left);
    _teaching->setObjectName(QStringLiteral("statusBar.teaching"));
    _singleLayer = new StatusLabel(left);
    _singleLayer->setObjectName(QStringLiteral("statusBar.singleLayerMode"));
    WidgetTestKeys::statusLabel().model().applyTo(_model);
    for (StatusLabel* label : {_model, _connection, _recording, _teaching, _singleLayer}) leftRow->addWidget(label);
    leftRow->addStretch(1);
    // The labels and their layout must be in place by now, since the scroll area takes its size
    // from them. It also takes ownership of the widget, which was created without a parent.
    scroll->setWidget(left);
    row->addWidget(scroll, 1);

    _pausing = new StatusLabel(this);
    _pausing->setObjectName(QStringLiteral("statusBar.pausing"));
    _grouping = new StatusLabel(this);
    _grouping->setObjectName(QStringLiteral("statusBar.grouping"));
    _rotationLock = new StatusLabel(this);
    _rotationLock->setObjectName(QStringLiteral("statusBar.rotationLock"));
    _plotView = new StatusLabel(this);
    _plotView->setObjectName(QStringLiteral("statusBar.plotView"));
    for (StatusLabel* label : {_pausing, _grouping, _rotationLock, _plotView}) row->addWidget(label);

    for (const auto& listen : _env.triggers) _subscriptions.push_back(listen(BarRebuildBatch::follower(this)));
    rebuild();
}

void StatusBarWidget::rebuild() {
    using namespace status_bar_detail;
    const StatusBarState s = _env.readState ? _env.readState() : StatusBarState{};
    const auto& texts = TranslationProvider::of(this).translations().common().statusLbl();
    const StatusLabelKey& keys = WidgetTestKeys::statusLabel();

    // An empty product name shows the "not set" text, so the label never ends at the colon.
    const QString product = s.productName.isEmpty() ? texts.notSet() : s.productName;
    _model->set(StatusLabel::Mark::none, {}, texts.model() + QStringLiteral(" : ") + product, kText);

    (s.connected ? keys.online() : keys.offline()).applyTo(_connection);
    _connection->set(StatusLabel::Mark::icon, s.connected ? QStringLiteral("wifi") : QStringLiteral("wifi_off"), {},
                     s.connected ? kActive : kGrey);

    // Any state other than stopped shows the label. The text is set even while hidden, so it is
    // already right when the label appears.
    _recording->setVisible(s.loggingState != LoggingState::stopped);
    // From the first scan left out the label says how many are missing from the log.
    QString recording = texts.recording();
    if (s.recordsLeftOut > 0) recording += QStringLiteral(" - ") + texts.scansLeftOut().arg(s.recordsLeftOut);
    _recording->set(StatusLabel::Mark::dot, {}, recording, kRed);

    _teaching->setVisible(s.isTeaching);
    _teaching->set(StatusLabel::Mark::dot, {}, texts.teaching(), kRed);

    const bool areaEditor = s.viewMode == ViewMode::areaEditor || s.viewMode == ViewMode::refAreaEditor;
    // A warning for multi-layer sensors only: it needs a connection, one of the two area editors
    // and a layerMode other than 0.
    _singleLayer->setVisible(s.connected && areaEditor && s.supportsMultiLayer && s.layerMode != 0);
    _singleLayer->set(StatusLabel::Mark::icon, QStringLiteral("warning"), texts.singleLayerMode(), kText);

    _pausing->setVisible(s.isPausing);
    _pausing->set(StatusLabel::Mark::icon, QStringLiteral("warning"), texts.pausing(), kText);

    // A grouping of 1 merges nothing and stays hidden. A loaded log shows the label in every mode,
    // while live data needs a connected Bluetooth link and a canvas mode. With a grouping of 4 on
    // the options page, the label therefore appears only if a log is loaded.
    const bool groupingShown =
        s.stepGrouping > 1 && (s.logLoaded || (s.connected && s.bluetoothLink && isCanvasMode(s.viewMode)));
    _grouping->setVisible(groupingShown);
    _grouping->set(StatusLabel::Mark::none, {}, texts.groupSteps() + QStringLiteral(":") + QString::number(s.stepGrouping),
                   kText);

    // Narrower than isCanvasMode: the reference area editor and the simulation do not show the
    // lock.
    _rotationLock->setVisible((s.viewMode == ViewMode::monitor || s.viewMode == ViewMode::areaEditor) &&
                              !s.twoFingerRotation);
    _rotationLock->set(StatusLabel::Mark::icon, QStringLiteral("lock_reset"), {}, kText);

    _plotView->setVisible(isCanvasMode(s.viewMode));
    _plotView->set(StatusLabel::Mark::none, {},
                   texts.view() + QStringLiteral(" : ") + (s.isFlip ? texts.bottomView() : texts.topView()), kText);
}

void StatusBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xFFEEEEEEu));  // grey 200
    // Drawn after the background so that the translucent black darkens the grey beneath it.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 66));
}

}  // namespace app
