#pragma once

#include <string>

#include <QString>

#include "Dialog/RouteDialog.h"

class QPushButton;

namespace app {

// Shows four facts about the connected sensor: product name, serial number, firmware version and
// current status, each as "label : value", and one OK button. The values are those handed to
// show; the dialog does not follow later changes. Escape closes it too (the dialog is dismissible).
class SensorInformationDialog : public inputs::RouteDialog {
    Q_OBJECT
public:
    SensorInformationDialog(QWidget* context, const QString& currentStatus, const QString& firmwareVersion,
                            const QString& productName, const QString& serialNumber);

    // Opens the modal dialog on the context and returns at once, without waiting for it to close.
    // The dialog deletes itself once closed; null when the context is gone.
    static SensorInformationDialog* show(QWidget* context, const std::string& currentStatus,
                                         const std::string& firmwareVersion, const std::string& productName,
                                         const std::string& serialNumber);

    // The value, or "<NOT SET>" for the empty text.
    static QString getText(const QString& value);

    QPushButton* okButton() const { return _ok; }

private:
    QPushButton* _ok = nullptr;
};

}  // namespace app
