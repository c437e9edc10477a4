#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QWidget>

#include "Dialog/Element/EnteredTextNotifier.h"

class QLabel;
class QLineEdit;

namespace inputs {

// The text field for an IPv4 address. Only digits and '.' can be typed (at most
// 15). After every change the shared notifier holds the text when it is a valid
// address and is absent otherwise. Leaving the field tidies leading zeros and
// hands the address (or none) to onFocusLost. An owner that sets the notifier
// makes the field show that address; an invalid one is reset to absent after
// the frame and the text stays.
class IpField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> key;
        bool enabled = true;
        std::optional<QString> label;
        std::function<void(std::optional<QString>)> onFocusLost;
    };

    IpField(std::shared_ptr<EnteredTextNotifier> entered, Options options, QWidget* parent = nullptr);

    QLineEdit* field() const { return _field; }
    void setFieldEnabled(bool enabled);
    // What leaving the field does, with the focus kept: tidies the address and hands it
    // (or none) to onFocusLost.
    void commitTyped() { onFocusLost(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEdited(const QString& text);
    void onNotifierChanged();
    void onFocusLost();

    std::shared_ptr<EnteredTextNotifier> _entered;
    std::function<void(std::optional<QString>)> _onFocusLost;
    QLabel* _label = nullptr;
    QLineEdit* _field = nullptr;
    bool _publishing = false;
    qor::Subscription _subscription;
};

}  // namespace inputs
