#pragma once

#include <QPointer>
#include <QWidget>

#include "Common/ObservableValue.h"
#include "SettingItem/SettingItemWidget.h"

class QHBoxLayout;
class QLabel;


namespace app {

struct OptionPageEnvironment;

// The sensor's IP address (`ipAddress`). Rebuilt whenever the item is written anywhere
// or the connection state changes; the input is enabled only while no sensor is
// connected, and a tap on the row while one is connected explains why.
class IpAddressField : public QWidget {
    Q_OBJECT
public:
    IpAddressField(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    inputs::SettingItemWidget* row() const { return _row; }
    QLabel* note() const { return _note; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void showRow(const QString& address);
    void tapped();

    OptionPageEnvironment& _environment;
    qor::ObservableValue<QString> _noteText{QString()};
    QHBoxLayout* _layout = nullptr;
    QPointer<QWidget> _placeholder;
    QPointer<inputs::SettingItemWidget> _row;
    QLabel* _note = nullptr;
    int _generation = 0;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
