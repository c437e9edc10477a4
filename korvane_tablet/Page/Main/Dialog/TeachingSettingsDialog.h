#pragma once

#include <memory>

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "Dialog/SettingsDialog.h"

namespace app {

class LocalDatabaseProvider;
class TeachingSettingsNotifier;

// Asks, before teaching starts, how the taught outline is derived from the scan: the method and
// its value, the merge of successive scans and the reduction to 30 vertices. Built for one
// showing; loads the stored choice into the run's settings state and stores it back on Start.
class TeachingSettingsDialog {
public:
    // maxOffset: the largest offset in millimetres (the sensor's area maximum range).
    TeachingSettingsDialog(LocalDatabaseProvider& preferences, int maxOffset);

    // True on Start; false on Cancel, or at once when the context is not shown.
    QCoro::Task<bool> show(QWidget* context, std::shared_ptr<TeachingSettingsNotifier> state);
    // The dialog on screen while open.
    inputs::SettingsDialog* openDialog() const { return _dialog; }

    static QString screenKey() { return QStringLiteral("teachingSettings"); }

private:
    LocalDatabaseProvider& _preferences;
    int _maxOffset;
    QPointer<inputs::SettingsDialog> _dialog;
};

}  // namespace app
