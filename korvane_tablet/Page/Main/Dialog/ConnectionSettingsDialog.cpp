/*
 * Lets the user choose between LAN with an IP address and Bluetooth with a scanned device, and
 * returns the choice. show() reads the stored preferences, builds the dialog and waits for it to
 * close. It owns one OpenDialog, which the handlers reach through weak pointers, and refresh()
 * redraws the controls from that state. Scans, type changes and Connect run as separate coroutines
 * started by startInDialog(), and a busy flag keeps a second step from starting during a scan.
 * Preferences are written when the type changes and on Connect.
 */
#include "Page/Main/Dialog/ConnectionSettingsDialog.h"

#include <memory>
#include <optional>

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "Button/CustomIconButton.h"
#include "Dialog/Element/EnteredTextNotifier.h"
#include "Dialog/Element/IpField.h"
#include "Dialog/Extension/NavigatorExt.h"
#include "Dialog/LibraryStyle.h"
#include "Dialog/MessageDialog.h"
#include "Dialog/RouteDialog.h"
#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Main/Dialog/ConnectionSettingsNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

// Serves as the object name of the dialog and as the prefix that controlKey() puts before a
// control name.
const char* ConnectionSettingsDialog::kScreen = "connectionDialog";

namespace connection_settings_dialog_detail {

// Joins screen and control with a dot: "lan" gives "connectionDialog.lan".
QString controlKey(const char* control) {
    return QString::fromLatin1(ConnectionSettingsDialog::kScreen) + QLatin1Char('.') + QLatin1String(control);
}

// Several devices can share a label, for instance when they have no name, so the code tells
// devices apart by id and not by this text.
QString deviceLabel(const qor::BleDevice& device) {
    return device.name ? QString::fromStdString(*device.name) : QStringLiteral("unknown");
}

// A tap on the device list (when it holds devices) toggles whether long names are shown whole.
class DeviceListTapFilter : public QObject {
public:
    DeviceListTapFilter(QObject* parent, std::function<void()> onTap) : QObject(parent), _onTap(std::move(onTap)) {}

protected:
    // Returning false lets the press go on to the combo box, which still opens its list.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && _onTap) _onTap();
        return false;
    }

private:
    std::function<void()> _onTap;
};

// Everything one opening shares between its handlers.
struct OpenDialog {
    // Sets the type in the notifier only; show() sets shownType to the same value right after.
    explicit OpenDialog(qor::CommType type) : state(type) {}

    // Holds the chosen type, the chosen device and the full-name switch. Listeners added in show()
    // redraw the dialog when it changes.
    ConnectionSettingsNotifier state;
    std::vector<qor::BleDevice> devices;
    // Shared with the IP field, which edits it. refresh() treats a missing value as no usable
    // address and keeps Connect disabled.
    std::shared_ptr<inputs::EnteredTextNotifier> entered = std::make_shared<inputs::EnteredTextNotifier>();
    // The type the input area shows: follows the radio choice only after a scan of a switch.
    qor::CommType shownType = qor::CommType::ethernet;
    // True while a scan runs. Reload, a type change, Connect and Cancel do nothing meanwhile, so
    // whoever sets it must clear it on success; startInDialog() clears it on failure.
    bool busy = false;

    // The widgets belong to the dialog and are destroyed with it. These pointers then turn null,
    // which refresh() checks through the dialog pointer.
    QPointer<inputs::RouteDialog> dialog;
    QPointer<QRadioButton> lan;
    QPointer<QRadioButton> bluetooth;
    QPointer<QWidget> lanArea;
    QPointer<QWidget> bluetoothArea;
    QPointer<QComboBox> list;
    QPointer<QPushButton> connect;

    // An empty list clears the choice, so a device from an earlier scan cannot stay selected.
    void selectFirst() { state.setBleDevice(devices.empty() ? std::nullopt : std::optional(devices.front())); }

    // Redraws the controls from the shared state and can be repeated freely. Handlers change the
    // state first and then call this, instead of setting widgets themselves.
    void refresh() {
        if (!dialog) return;
        // Setting the check mark in code does not emit clicked, so this does not start another
        // type change.
        lan->setChecked(shownType == qor::CommType::ethernet);
        bluetooth->setChecked(shownType == qor::CommType::bluetooth);
        lanArea->setVisible(shownType == qor::CommType::ethernet);
        bluetoothArea->setVisible(shownType == qor::CommType::bluetooth);

        // Emptying and refilling the list would otherwise emit index changes that no user made.
        const QSignalBlocker blocking(list);
        list->clear();
        const int width = 240;
        // An index of -1 means no selection to the combo box. It stays so when no device is chosen
        // or the chosen one is not in the list.
        int selected = -1;
        for (std::size_t i = 0; i < devices.size(); ++i) {
            const QString label = deviceLabel(devices[i]);
            // A label wider than 240 pixels is cut with an ellipsis unless full names are on. The
            // whole label is kept as item data either way.
            list->addItem(state.showsFullName() ? label
                                                : list->fontMetrics().elidedText(label, Qt::ElideRight, width),
                          label);
            if (state.bleDevice() && state.bleDevice()->id == devices[i].id) selected = static_cast<int>(i);
        }
        list->setCurrentIndex(selected);
        list->setEnabled(!devices.empty());

        // LAN needs an entered address and Bluetooth a chosen device. The input of the hidden area
        // has no influence.
        const bool ready = shownType == qor::CommType::ethernet ? entered->value().has_value()
                                                                  : state.bleDevice().has_value();
        connect->setEnabled(ready && !busy);
        // Showing one area and hiding the other changes the space needed, so the size is fitted
        // last.
        dialog->adjustSize();
    }
};

// Starts a step of the open dialog that nobody awaits (a scan, a change of type, Connect): when
// it fails, the dialog is no longer busy and the failure is reported over it.
void startInDialog(const std::weak_ptr<OpenDialog>& weak, QCoro::Task<> step) {
    // The state may already be gone, in which case the failure has no dialog to be reported over.
    const std::shared_ptr<OpenDialog> open = weak.lock();
    UnhandledError::over(open ? open->dialog.data() : nullptr).start(std::move(step), [weak] {
        if (auto again = weak.lock()) {
            // Without this a failed scan would leave the dialog busy, with Connect disabled and
            // Cancel ignored.
            again->busy = false;
            again->refresh();
        }
    });
}

}  // namespace connection_settings_dialog_detail

using connection_settings_dialog_detail::OpenDialog;

// The preferences are kept by reference and must outlive this object and any step still writing to
// them.
ConnectionSettingsDialog::ConnectionSettingsDialog(Scan scan, Scan scanOnSwitch, LocalDatabaseProvider& preferences,
                                                   bool supportsBle)
    : _scan(std::move(scan)), _scanOnSwitch(std::move(scanOnSwitch)), _preferences(preferences),
      _supportsBle(supportsBle) {}

// Makes the scan used when the user switches to Bluetooth. The service is captured by reference
// and must outlive the returned function.
ConnectionSettingsDialog::Scan ConnectionSettingsDialog::scanOnSwitchFor(SensorServiceProvider& service,
                                                                         QWidget* context) {
    QPointer<QWidget> screen(context);
    return [&service, screen]() -> QCoro::Task<std::vector<qor::BleDevice>> {
        const bool on = co_await service.isBluetoothOn();
        // The wait may have outlasted the screen, and the warning below needs a live one.
        if (!screen) co_return {};
        // With Bluetooth off the user sees a warning and the result is an empty list. The switch
        // itself still goes through, with no device to choose.
        if (!on) {
            inputs::MessageDialog dialog(screen);
            co_await dialog.showWarning(Translations::current().message().bluetooth().unable());
            co_return {};
        }
        co_return co_await service.scanBle();
    };
}

// The dialog is built here on each call and the whole exchange lives in this coroutine. Its local
// variables, among them the shared state, last until the dialog has closed.
QCoro::Task<ConnectionSettingsResult> ConnectionSettingsDialog::show(QWidget* context) {
    namespace detail = connection_settings_dialog_detail;
    // Prepared first so that the early exits can return it. It also becomes the starting value of
    // the final result.
    ConnectionSettingsResult cancelled;
    cancelled.cancelled = true;
    if (!context) co_return cancelled;
    QPointer<QWidget> screen(context);

    const QString storedAddress = co_await _preferences.ipAddress().getValue();
    const QString storedInterface = co_await _preferences.commInterface().getValue();
    // The screen can disappear during the two reads. After this check the plain context pointer
    // may still be used as parent.
    if (!screen) co_return cancelled;
    // A stored value other than exactly "LAN", an empty one included, selects Bluetooth.
    const qor::CommType type =
        storedInterface == QStringLiteral("LAN") ? qor::CommType::ethernet : qor::CommType::bluetooth;

    const ConnectionSettingsDialogKey keys;
    const auto& texts = Translations::current().dialog().connection();
    // Owned by this coroutine, while the handlers hold it weakly. Once show() has ended their
    // locks fail and late steps stop by themselves.
    auto open = std::make_shared<OpenDialog>(type);
    open->shownType = type;
    cancelled.commType = type;

    auto* dialog = new inputs::RouteDialog(context);
    dialog->setObjectName(QString::fromLatin1(kScreen));
    dialog->setWindowTitle(texts.title());
    dialog->setDismissible(false);
    dialog->setMinimumWidth(380);
    open->dialog = dialog;

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 16, 12);
    column->setSpacing(12);
    // Ties the dialog to the size its layout asks for, so it grows and shrinks as the areas
    // change.
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* title = new QLabel(texts.title(), dialog);
    title->setObjectName(detail::controlKey("title"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    auto* radios = new QHBoxLayout;
    radios->setSpacing(24);
    open->lan = new QRadioButton(QStringLiteral("LAN"), dialog);
    open->lan->setObjectName(detail::controlKey("lan"));
    open->bluetooth = new QRadioButton(QStringLiteral("Bluetooth"), dialog);
    open->bluetooth->setObjectName(detail::controlKey("bluetooth"));
    // Without Bluetooth LE the choice cannot be made; its label is greyed by the disabled look.
    open->bluetooth->setEnabled(_supportsBle);
    auto* group = new QButtonGroup(dialog);
    group->setExclusive(true);
    group->addButton(open->lan);
    group->addButton(open->bluetooth);
    radios->addWidget(open->lan);
    radios->addWidget(open->bluetooth);
    radios->addStretch(1);
    column->addLayout(radios);

    // LAN: the IP address field.
    open->lanArea = new QWidget(dialog);
    open->lanArea->setObjectName(detail::controlKey("lanArea"));
    auto* lanColumn = new QVBoxLayout(open->lanArea);
    lanColumn->setContentsMargins(0, 0, 0, 0);
    inputs::IpField::Options ipOptions;
    ipOptions.key = keys.ipAddress().value();
    ipOptions.label = texts.ip();
    auto* ipField = new inputs::IpField(open->entered, ipOptions, open->lanArea);
    ipField->setMinimumWidth(240);
    lanColumn->addWidget(ipField);
    column->addWidget(open->lanArea);

    // Bluetooth: the caption, the device list and Reload.
    open->bluetoothArea = new QWidget(dialog);
    open->bluetoothArea->setObjectName(detail::controlKey("bluetoothArea"));
    auto* bluetoothColumn = new QVBoxLayout(open->bluetoothArea);
    bluetoothColumn->setContentsMargins(0, 0, 0, 0);
    bluetoothColumn->setSpacing(2);
    auto* caption = new QLabel(texts.deviceName(), open->bluetoothArea);
    caption->setObjectName(detail::controlKey("deviceName"));
    QFont small = caption->font();
    small.setPixelSize(12);
    caption->setFont(small);
    caption->setStyleSheet(QStringLiteral("color: #757575;"));
    bluetoothColumn->addWidget(caption);
    auto* deviceRow = new QHBoxLayout;
    deviceRow->setSpacing(12);
    open->list = new QComboBox(open->bluetoothArea);
    open->list->setObjectName(detail::controlKey("deviceList"));
    open->list->setMinimumWidth(240);
    open->list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    deviceRow->addWidget(open->list, 1);

    inputs::CustomIconButtonOptions reloadOptions;
    reloadOptions.key = detail::controlKey("reload");
    reloadOptions.icon = dialog->style()->standardIcon(QStyle::SP_BrowserReload);
    reloadOptions.label = texts.reload();
    reloadOptions.labelDirection = inputs::LabelDirection::bottom;
    // A strong pointer in the handlers would keep the state alive after the dialog has closed and
    // defeat their checks.
    std::weak_ptr<OpenDialog> weak = open;
    Scan scan = _scan;
    reloadOptions.onPressed = [weak, scan] {
        // The inner coroutine captures nothing and takes its data as parameters by value. These
        // live in the coroutine frame, so a suspended scan does not depend on the handler object
        // still existing.
        auto reload = [](std::weak_ptr<OpenDialog> weakOpen, Scan run) -> QCoro::Task<> {
            auto shared = weakOpen.lock();
            if (!shared || shared->busy || !run) co_return;
            shared->busy = true;
            shared->refresh();
            // Released before the wait so that the scan does not keep the state alive. The lock
            // afterwards tells whether the dialog is still there.
            shared.reset();
            std::vector<qor::BleDevice> found = co_await run();
            auto again = weakOpen.lock();
            if (!again) co_return;
            again->busy = false;
            // The new list replaces the old one and its first device is chosen, even if another
            // device was selected before.
            again->devices = std::move(found);
            again->selectFirst();
            again->refresh();
        };
        detail::startInDialog(weak, reload(weak, scan));
    };
    deviceRow->addWidget(new inputs::CustomIconButton(reloadOptions, open->bluetoothArea));
    bluetoothColumn->addLayout(deviceRow);
    column->addWidget(open->bluetoothArea);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    open->connect = new QPushButton(texts.connect(), dialog);
    open->connect->setObjectName(keys.connect().value());
    auto* cancel = new QPushButton(texts.cancel(), dialog);
    cancel->setObjectName(keys.cancel().value());
    for (QPushButton* button : {open->connect.data(), cancel}) {
        button->setStyleSheet(inputs::LibraryStyle::textButtonSheet());
        button->setAutoDefault(false);
        actions->addWidget(button);
    }
    column->addLayout(actions);
    dialog->setCancelButton(cancel);
    // Return where no button has the keyboard (the address just typed) is Connect; a disabled
    // Connect leaves it without effect.
    open->connect->setDefault(true);

    // The result the dialog closes with, set by Connect or Cancel.
    auto result = std::make_shared<ConnectionSettingsResult>(cancelled);

    // Both notifiers lead to refresh(): a new choice redraws the list, and typing an address can
    // enable or disable Connect.
    std::vector<qor::Subscription> subscriptions;
    subscriptions.push_back(open->state.listen([weak] {
        if (auto shared = weak.lock()) shared->refresh();
    }));
    subscriptions.push_back(open->entered->listen([weak] {
        if (auto shared = weak.lock()) shared->refresh();
    }));

    // This signal comes from choices made by the user, not from indexes set in code. The range
    // check keeps the index within the devices currently held.
    QObject::connect(open->list, &QComboBox::activated, dialog, [weak](int index) {
        auto shared = weak.lock();
        if (!shared || index < 0 || index >= static_cast<int>(shared->devices.size())) return;
        shared->state.setBleDevice(shared->devices[static_cast<std::size_t>(index)]);
    });
    // The filter has the list as its parent and is destroyed with it. With no devices a press
    // leaves the full-name switch as it is.
    open->list->installEventFilter(new detail::DeviceListTapFilter(open->list, [weak] {
        auto shared = weak.lock();
        if (shared && !shared->devices.empty()) shared->state.setShowsFullName(!shared->state.showsFullName());
    }));

    // A pointer and copies are captured here, so the handlers below do not need this object.
    LocalDatabaseProvider* preferences = &_preferences;
    Scan scanOnSwitch = _scanOnSwitch;
    // Moving to LAN takes effect at once, while moving from LAN to Bluetooth first scans and then
    // shows the new area.
    auto changeType = [weak, scanOnSwitch, preferences](qor::CommType next) {
        auto change = [](std::weak_ptr<OpenDialog> weakOpen, Scan onSwitch, LocalDatabaseProvider* store,
                         qor::CommType to) -> QCoro::Task<> {
            auto shared = weakOpen.lock();
            if (!shared || shared->busy) co_return;
            // A click on the type already in force neither scans nor writes the preference again.
            if (to == shared->state.commType() && to == shared->shownType) co_return;
            if (to == qor::CommType::bluetooth && shared->state.commType() != qor::CommType::bluetooth) {
                shared->busy = true;
                // The click has already moved the check mark, so this puts it back for the time
                // being.
                shared->refresh();  // the radios show the current type while the scan runs
                shared.reset();
                std::vector<qor::BleDevice> found;
                // With no scan set the list simply stays empty and the switch goes on.
                if (onSwitch) found = co_await onSwitch();
                shared = weakOpen.lock();
                if (!shared) co_return;
                shared->busy = false;
                shared->devices = std::move(found);
                shared->selectFirst();
            }
            // Set before the notifier is changed, so a redraw caused by setCommType() already
            // shows the new area.
            shared->shownType = to;
            shared->state.setCommType(to);
            // The busy flag, the shown type and the device list lie outside the notifier, so their
            // change needs an explicit redraw.
            shared->refresh();
            shared.reset();
            // Stored as soon as the type changes, so the choice remains even if the dialog is then
            // cancelled. The text "LAN" must match the comparison made when the dialog opens.
            co_await store->commInterface().setValue(to == qor::CommType::bluetooth ? QStringLiteral("Bluetooth")
                                                                                    : QStringLiteral("LAN"));
        };
        detail::startInDialog(weak, change(weak, scanOnSwitch, preferences, next));
    };
    QObject::connect(open->lan, &QRadioButton::clicked, dialog, [changeType] { changeType(qor::CommType::ethernet); });
    QObject::connect(open->bluetooth, &QRadioButton::clicked, dialog,
                     [changeType] { changeType(qor::CommType::bluetooth); });

    QObject::connect(open->connect, &QPushButton::clicked, dialog, [weak, preferences, result] {
        auto press = [](std::weak_ptr<OpenDialog> weakOpen, LocalDatabaseProvider* store,
                        std::shared_ptr<ConnectionSettingsResult> out) -> QCoro::Task<> {
            auto shared = weakOpen.lock();
            if (!shared || shared->busy) co_return;
            // The choice is copied before the preference is written, so edits made during the wait
            // do not alter what is returned.
            ConnectionSettingsResult chosen;
            chosen.commType = shared->state.commType();
            chosen.ipAddress = shared->entered->value();
            chosen.device = shared->state.bleDevice();
            QPointer<inputs::RouteDialog> dialog = shared->dialog;
            shared.reset();
            // Stores the value that belongs to the chosen type and leaves the other preference
            // untouched.
            if (chosen.commType == qor::CommType::bluetooth) {
                if (chosen.device) co_await store->bleDeviceId().setValue(QString::fromStdString(chosen.device->id));
            } else if (chosen.ipAddress) {
                co_await store->ipAddress().setValue(*chosen.ipAddress);
            }
            // Closed only when still shown once the preference is written.
            if (!dialog || !dialog->isVisible()) co_return;
            *out = chosen;
            // Closing resumes show(), which reads the shared result, so the result has to be
            // filled in before this call.
            inputs::NavigatorExt::safetyPop(dialog, QVariant(true));
        };
        detail::startInDialog(weak, press(weak, preferences, result));
    });
    // Ignored while busy. The type is still reported, so the caller learns what was selected
    // before the cancel.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [weak, result, dialog] {
        auto shared = weak.lock();
        if (!shared || shared->busy) return;
        ConnectionSettingsResult closing;
        closing.commType = shared->state.commType();
        closing.cancelled = true;
        *result = closing;
        inputs::NavigatorExt::safetyPop(dialog, QVariant(false));
    });

    // The field keeps the stored address only when it is a valid one.
    open->entered->set(storedAddress);
    // Draws the opening state. With Bluetooth stored no scan has run yet, so the list is empty and
    // Connect stays disabled until Reload finds a device; with LAN a valid stored address enables
    // it at once.
    open->refresh();

    // The value returned by the dialog is not used, since the handlers have put the outcome into
    // the shared result.
    co_await inputs::RouteDialog::run(dialog);
    // Ends the redraws before the state they listen to is released.
    subscriptions.clear();
    // A dialog closed any other way closes as Cancel with the type chosen last.
    if (result->cancelled) result->commType = open->state.commType();
    co_return *result;
}

}  // namespace app
