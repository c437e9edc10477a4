#pragma once

#include <optional>

#include <QCoro/QCoroTask>
#include <QString>

#include "Dialog/RouteDialog.h"

class QLineEdit;
class QPushButton;

namespace app {

// Asks for the sensor's Bluetooth password: a masked field of at most 10 characters (any
// character), OK and Cancel. Each showing is a new dialog with an empty field; nothing typed is
// kept. The dialog only collects the text: sending it and judging the answer belong to the
// connection sequence.
class BluetoothAuthDialog : public inputs::RouteDialog {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 10;

    explicit BluetoothAuthDialog(QWidget* context);

    // Opens a new dialog on the context and gives the entered text (possibly empty) on OK, none on
    // Cancel or when the context is gone.
    static QCoro::Task<std::optional<QString>> show(QWidget* context);

    QLineEdit* field() const { return _field; }
    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }

private:
    QLineEdit* _field = nullptr;
    QPushButton* _ok = nullptr;
    QPushButton* _cancel = nullptr;
};

}  // namespace app
