#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Dialog/SettingsDialog.h"

namespace app {

// Turns the view of the canvases and of the preview list while the operator edits the angle;
// changes no data. Built for one showing; the caller restores the opening rotation unless the
// result is true.
class PlotRotationDialog {
public:
    using AngleOperation = std::function<QCoro::Task<>(double degrees)>;

    // openingAngle: the current canvas rotation in degrees with the opposite sign.
    PlotRotationDialog(QWidget* context, AngleOperation angleOperation, double openingAngle);

    // True after OK, false after Cancel, none when closed otherwise.
    QCoro::Task<std::optional<bool>> show();
    inputs::SettingsDialog* openDialog() const { return _dialog; }

    // The angle modulo 360 (0 up to below 360), one decimal, never negative zero.
    static double normalizeAngle(double degrees);

    static QString screenKey() { return QStringLiteral("plotRotation"); }

private:
    QPointer<QWidget> _context;
    AngleOperation _angleOperation;
    double _openingAngle;
    QPointer<inputs::SettingsDialog> _dialog;
};

}  // namespace app
