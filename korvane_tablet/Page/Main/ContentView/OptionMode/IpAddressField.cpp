/*
 * An address input row is replaced as a whole whenever the stored address or the sensor connection
 * changes. Each rebuild() removes the old row, puts a placeholder in its slot and starts a read,
 * whose result showRow() turns into a new row. A generation number lets only the latest read build
 * one. Mouse presses on the row or the widget itself lead to tapped(), which fills the note beside
 * the row while a sensor is connected.
 */
#include "Page/Main/ContentView/OptionMode/IpAddressField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/MirrorLogicFactory.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"

namespace app {

IpAddressField::IpAddressField(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(8);
    _note = new QLabel(this);
    _note->setObjectName(OptionPageKey::ipAddressNote());
    _note->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    _layout->addWidget(_note);
    _layout->addStretch(1);
    // The label follows the observable text, so tapped() and showRow() only set the value and
    // never touch the label.
    _subscriptions.push_back(_noteText.listen([this] { _note->setText(_noteText.value()); }));
    // A write is shown from the event loop, not at once: the field itself writes when it loses
    // the keyboard, and it loses it as well while its window is being destroyed, when no widget
    // may be built in that window. The address is stored at once either way; a rebuild still
    // waiting when the field goes is dropped with it.
    _subscriptions.push_back(_environment.preferences->ipAddress().updateFlag().listen(
        [this] { QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection); }));
    // This rebuild runs directly, unlike the queued one above, because the trigger is the
    // connection and not a write by the field itself.
    _subscriptions.push_back(_environment.sensorConnected.subscribe([this] { rebuild(); }));
    rebuild();
}

void IpAddressField::rebuild() {
    // Numbers this rebuild so that late reads can be told apart. If rebuilds 5 and 6 follow
    // closely, the result for 5 no longer matches and is dropped; without the check both would
    // insert a row.
    const int generation = ++_generation;
    // Deferred deletion leaves the old row valid until control returns to the event loop, in case
    // one of its own events led here.
    if (_row) _row->deleteLater();
    _row = nullptr;
    // Holds the row's height of 48 while the read is pending, so the layout does not collapse. A
    // second rebuild before the read ends reuses the same placeholder.
    if (!_placeholder) {
        _placeholder = new QWidget(this);
        _placeholder->setFixedSize(1, 48);
        _layout->insertWidget(0, _placeholder);
    }
    QPointer<IpAddressField> self(this);
    OptionFieldRead::atOnce(this, _environment.preferences->ipAddress().getValue(),
                            [self, generation](const QString& address) {
                                if (self && self->_generation == generation) self->showRow(address);
                            });
}

void IpAddressField::showRow(const QString& address) {
    if (_placeholder) _placeholder->deleteLater();
    _placeholder = nullptr;
    // Taken when the row is built and not when the read began, so the row matches the connection
    // at that moment.
    const bool connected = _environment.sensorConnected.value();
    inputs::SettingIpFieldModel::Fields fields;
    fields.id = OptionPageKey::ipAddress();
    fields.label = Translations::current().option().communication().ip();
    fields.defaultValue = QStringLiteral("192.168.0.10");
    auto model = std::make_shared<const inputs::SettingIpFieldModel>(std::move(fields));
    LocalDatabaseProvider* preferences = _environment.preferences;
    // Every row gets its own logic, starting from the address just read. The write callback
    // captures only the preferences, so it does not depend on this widget.
    auto logic = std::make_shared<MirrorInputLogic<QString>>(
        model, address,
        [preferences](const QString& value) {
            UnhandledError::over(nullptr).start(preferences->ipAddress().setValue(value));
        },
        !connected);
    MirrorLogicFactory<QString> factory(logic);
    inputs::SettingItemWidgetOptions options;
    options.grayOutLabel = false;
    options.showInputStatus = false;
    _row = new inputs::SettingItemWidget(factory, model, options, this);
    _layout->insertWidget(0, _row);
    // A disabled input takes no clicks: watch the row and every part of it.
    _row->installEventFilter(this);
    // The filters cover the children that exist now, so this must come after the row is fully
    // built, and again for each new row.
    for (QWidget* child : _row->findChildren<QWidget*>()) child->installEventFilter(this);
    if (!connected) {
        QPointer<IpAddressField> self(this);
        // Clears the note once the sensor is gone, since its explanation no longer applies. The
        // update waits for the next turn of the event loop and is dropped if this widget is
        // destroyed first.
        QTimer::singleShot(0, this, [self] {
            if (self) self->_noteText.set(QString());
        });
    }
}

// Observes the press without consuming it, so the input still handles it as usual. One press may
// reach tapped() more than once, which is harmless because the same text is set each time.
bool IpAddressField::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) tapped();
    return QWidget::eventFilter(watched, event);
}

void IpAddressField::mousePressEvent(QMouseEvent* event) {
    tapped();
    QWidget::mousePressEvent(event);
}

void IpAddressField::tapped() {
    // Without a sensor the input is editable, so there is nothing to explain.
    if (!_environment.sensorConnected.value()) return;
    _noteText.set(QStringLiteral("  * ") + Translations::current().option().communication().ipAddressDisable());
}

}  // namespace app
