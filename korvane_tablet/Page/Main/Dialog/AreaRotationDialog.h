#pragma once

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Dialog/SettingsDialog.h"

namespace app {

// Asks for the angle by which every edited area is turned. OK asks for confirmation and, when
// confirmed, runs the apply operation with the angle; either way the dialog then closes with true.
// Built for one showing.
class AreaRotationDialog {
public:
    using Apply = std::function<QCoro::Task<>(double degrees)>;

    // hasRectangle / hasFree: some edited region is a rectangle (turned into a polygon) or a
    // free region (not turned); each adds a line to the confirmation.
    AreaRotationDialog(QWidget* context, Apply apply, bool hasRectangle, bool hasFree);

    // True after OK, false after Cancel, none when closed otherwise.
    QCoro::Task<std::optional<bool>> show();
    inputs::SettingsDialog* openDialog() const { return _dialog; }

    // The angle as typed: one decimal, never negative zero.
    static double roundAngle(double degrees);
    // The confirmation lines for the angle.
    static QStringList confirmLines(double degrees, bool hasRectangle, bool hasFree);

    static QString screenKey() { return QStringLiteral("areaRotation"); }

private:
    QPointer<QWidget> _context;
    Apply _apply;
    bool _hasRectangle;
    bool _hasFree;
    QPointer<inputs::SettingsDialog> _dialog;
};

}  // namespace app
