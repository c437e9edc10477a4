// The connection settings, Bluetooth password and sensor information dialogs offscreen, found by
// their keys: what each gives back, what it stores and what it shows.
#include "support/ServiceFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

#include "Button/CustomIconButton.h"
#include "Dialog/RouteDialog.h"
#include "Page/Main/Dialog/BluetoothAuthDialog.h"
#include "Page/Main/Dialog/ConnectionSettingsDialog.h"
#include "Page/Main/Dialog/SensorInformationDialog.h"
#include "VntLib/Connection/BleQtCentralClient.h"
#include "app/Translations.h"

namespace app::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The control with the key on a dialog that is shown (closed dialogs may linger until deleted).
template <class T>
T* findByKey(const QString& key) {
    // The search runs over the application's top-level widgets, so a test needs only the key and
    // no pointer to the dialog. A hidden top-level is skipped together with its children, which
    // keeps a closed dialog with the same key from being picked.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (top->objectName() == key) {
            // findChildren leaves out the widget it is called on, so the top-level itself is tried
            // first; this is how a dialog is found by its own name. If the name fits but the type
            // does not, the search goes on among the children.
            if (auto* match = qobject_cast<T*>(top)) return match;
        }
        for (T* match : top->findChildren<T*>(key)) {
            // It is the window's visibility that counts, not the control's own. A control on a
            // hidden area of a shown dialog is still found, and the tests need that: they poll
            // isVisible() on lanArea and bluetoothArea through the returned pointer. The check
            // also drops children that belong to a hidden window of their own.
            if (match->window()->isVisible()) return match;
        }
    }
    // Null means that no shown window has a control of this type and key. Tests use that as the
    // sign that a dialog has closed.
    return nullptr;
}

// Runs the task while `act` plays the user once the dialog with the key is shown.
template <class T>
T runWith(QCoro::Task<T> task, const QString& dialogKey, const std::function<void()>& act) {
    // The timer is queued before waitFor blocks, and fires from the event loop that waitFor runs.
    // The key and act are copied into the lambda, so it keeps no reference to the parameters of
    // runWith.
    QTimer::singleShot(0, [dialogKey, act] {
        waitUntil([&] { return findByKey<QWidget>(dialogKey) != nullptr; });
        act();
    });
    // Returns only when the task has finished, so act has to end by closing the dialog, whether by
    // a button or by a key.
    return QCoro::waitFor(std::move(task));
}

// --- Bluetooth password ---------------------------------------------------------------------------

struct BluetoothAuth : ServiceFixture {};

// Each case opens a dialog of its own and answers it by a button. The result is an optional: an
// empty QString is a password that was confirmed empty, nullopt is a cancel, and the comparison at
// the end of the loop keeps the two apart.
TEST_F(BluetoothAuth, TakesAtMostTenMaskedCharactersAndAnswersByButton) {
    struct Case {
        const char* name;
        QString typed;
        const char* button;
        std::optional<QString> expected;
    };
    // "abcdefghijk" has eleven characters, so the k is dropped and ten come back. "p@s w0rd!~" has
    // exactly ten, with a space and signs among them, and comes back whole. In the cancel case
    // "secret" is typed first, to show that typed text does not leak into the answer.
    const std::vector<Case> cases = {
        {"eleventh character refused", "abcdefghijk", "bluetoothAuthVerify", QString("abcdefghij")},
        {"any character", "p@s w0rd!~", "bluetoothAuthVerify", QString("p@s w0rd!~")},
        {"empty text is an answer", "", "bluetoothAuthVerify", QString("")},
        {"cancel", "secret", "bluetoothAuthCancel", std::nullopt},
    };
    for (const auto& c : cases) {
        // The checks sit in one lambda shared by all cases, so the trace is what tells which case
        // failed.
        SCOPED_TRACE(c.name);
        const auto answer = runWith(BluetoothAuthDialog::show(screen.get()), "bluetoothAuthDialog", [&] {
            auto* field = findByKey<QLineEdit>("bluetoothAuthAuthField");
            ASSERT_NE(field, nullptr);
            EXPECT_TRUE(field->text().isEmpty());  // each showing starts empty
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            QTest::keyClicks(field, c.typed);
            EXPECT_LE(field->text().size(), 10);
            findByKey<QPushButton>(c.button)->click();
        });
        EXPECT_EQ(answer, c.expected);
    }
    // Nothing to show on: none at once.
    EXPECT_EQ(QCoro::waitFor(BluetoothAuthDialog::show(nullptr)), std::nullopt);
}

// --- sensor information -------------------------------------------------------------------------

TEST(SensorInformation, ShowsTheValuesHandedToItAndClosesWithOk) {
    // No fixture is used here, so the test brings its own shown widget as the parent.
    QWidget screen;
    screen.resize(800, 600);
    screen.show();
    // The arguments after the parent come out as status, firmware version, product name and serial
    // number, as the expected lines below show. The empty firmware version is shown as <NOT SET>,
    // while the text "Not set" is passed through as it is.
    QPointer<SensorInformationDialog> dialog =
        SensorInformationDialog::show(&screen, "protection mode", "", "KRX-62TBN", "Not set");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
    const std::vector<std::pair<QString, QString>> lines = {
        {"SensorInfoProductName", "Product Name : KRX-62TBN"},
        {"SensorInfoSerialNumber", "Serial Number : Not set"},
        {"SensorInfoFirmwareVersion", "Firmware Version : <NOT SET>"},
        {"SensorInfoCurrentStatus", "Status : protection mode"},
    };
    for (const auto& [key, text] : lines) {
        auto* label = dialog->findChild<QLabel*>(key);
        ASSERT_NE(label, nullptr) << key.toStdString();
        EXPECT_EQ(label->text(), text);
    }
    EXPECT_EQ(dialog->objectName(), "SensorInfoDialog");
    dialog->findChild<QPushButton*>("SensorInfoExit")->click();
    // A QPointer turns null when its object is destroyed, so this waits for the dialog to be
    // deleted and not merely hidden.
    EXPECT_TRUE(waitUntil([&] { return !dialog; }));
    EXPECT_EQ(SensorInformationDialog::getText(""), "<NOT SET>");
    EXPECT_EQ(SensorInformationDialog::show(nullptr, "", "", "", ""), nullptr);
}

// --- connection settings ----------------------------------------------------------------------------

struct ConnectionSettings : ServiceFixture {
    // GoogleTest constructs the fixture before it calls SetUp, so the flag has its value by the
    // time SetUp runs.
    ConnectionSettings() { connectAtStart = false; }

    // Builds a scan that counts its calls and answers with `found`. The coroutine reads `this` and
    // `counter` through the lambda object, which must therefore outlive it; without a co_await
    // inside, it runs to its end within the call.
    ConnectionSettingsDialog::Scan fakeScan(int* counter) {
        return [this, counter]() -> QCoro::Task<std::vector<qor::BleDevice>> {
            ++*counter;
            // A copy: this compiler may move from a member named in co_return.
            std::vector<qor::BleDevice> devices = found;
            co_return devices;
        };
    }

    // Reload and switch scans get separate counters, so a test can tell which action caused a
    // scan. The preferences are the fixture's own, so what one dialog stores is there for the next
    // dialog of the same test.
    ConnectionSettingsDialog make(bool supportsBle = true) {
        return ConnectionSettingsDialog(fakeScan(&reloads), fakeScan(&switchScans), *preferences, supportsBle);
    }

    // Blocks until the stored value is read. It is also used inside waitUntil, to wait for a write
    // the dialog makes while it is still open.
    QString stored(AppPreferencesString& item) { return QCoro::waitFor(item.getValue()); }

    template <class T>
    T* control(const char* key) {
        return findByKey<T>(QString::fromLatin1(key));
    }
    void clickReload() { control<inputs::CustomIconButton>("connectionDialog.reload")->click(); }

    // The first device is the stronger one, -40 against -70, and its name is long enough to be cut
    // in the list. The second has no name, which covers the "unknown" entry.
    std::vector<qor::BleDevice> found = {{"AA:01", std::string("KRX sensor with a rather long device name"), -40},
                                         {"AA:02", std::nullopt, -70}};
    // Both start at zero for each test, since GoogleTest makes a new fixture object every time;
    // within a test they add up over all its dialogs.
    int reloads = 0;
    int switchScans = 0;
};

// The empty text stands for an interface never chosen and "Serial" for one the dialog does not
// offer; both must open like "Bluetooth". With no scan yet the list is empty, so there is no
// device to connect to and Connect stays disabled.
TEST_F(ConnectionSettings, StoredInterfaceOtherThanLanOpensOnBluetoothWithNothingSelected) {
    for (const char* storedType : {"Bluetooth", "", "Serial"}) {
        SCOPED_TRACE(storedType);
        ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue(storedType)));
        auto dialog = make();
        const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
            EXPECT_TRUE(control<QRadioButton>("connectionDialog.bluetooth")->isChecked());
            EXPECT_EQ(control<QComboBox>("connectionDialog.deviceList")->count(), 0);
            EXPECT_FALSE(control<QPushButton>("ConnectionDialogConnect")->isEnabled());
            control<QPushButton>("ConnectionDialogCancel")->click();
        });
        EXPECT_TRUE(result.cancelled);
        EXPECT_EQ(result.commType, qor::CommType::bluetooth);
    }
    // The counters are not reset between the rounds, so a zero sum covers all three openings.
    EXPECT_EQ(reloads + switchScans, 0);  // no scan at opening
}

// After the reload the device at -40 (AA:01) is selected at index 0. The test then picks index 1,
// so AA:02 in both the result and the store shows that the user's choice wins over the automatic
// one.
TEST_F(ConnectionSettings, ReloadSelectsTheStrongestAndConnectStoresTheDeviceId) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("Bluetooth")));
    auto dialog = make();
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        clickReload();
        // The scan answers asynchronously as far as the test knows; Connect becoming enabled is
        // the sign that a device has been selected.
        ASSERT_TRUE(waitUntil([&] { return control<QPushButton>("ConnectionDialogConnect")->isEnabled(); }));
        auto* list = control<QComboBox>("connectionDialog.deviceList");
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(list->itemData(1).toString(), "unknown");
        EXPECT_TRUE(list->itemText(0).endsWith(QChar(0x2026)));  // long names cut until a tap
        QTest::mouseClick(list, Qt::LeftButton);
        EXPECT_EQ(list->itemText(0), "KRX sensor with a rather long device name");
        // Closes the list that the click opened. The key goes to the popup if there is one,
        // otherwise to the combo box.
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : list, Qt::Key_Escape);
        // QComboBox sends activated for a choice by the user, and not for setCurrentIndex.
        // Emitting it by hand does not move the current index, so the dialog has to take the
        // device from the signal's argument.
        emit list->activated(1);
        control<QPushButton>("ConnectionDialogConnect")->click();
    });
    EXPECT_EQ(reloads, 1);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.commType, qor::CommType::bluetooth);
    ASSERT_TRUE(result.device);
    EXPECT_EQ(result.device->id, "AA:02");
    EXPECT_EQ(stored(preferences->bleDeviceId()), "AA:02");
}

TEST_F(ConnectionSettings, LanConnectNeedsAValidAddressAndStoresIt) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
    ASSERT_TRUE(QCoro::waitFor(preferences->ipAddress().setValue("10.0.0.7")));
    auto dialog = make();
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        EXPECT_TRUE(control<QRadioButton>("connectionDialog.lan")->isChecked());
        // The key belongs to a widget around the address; the line edit is looked up inside it.
        auto* field = control<QWidget>("ConnectionDialogIpAddress")->findChild<QLineEdit*>();
        auto* connectButton = control<QPushButton>("ConnectionDialogConnect");
        EXPECT_EQ(field->text(), "10.0.0.7");
        EXPECT_TRUE(connectButton->isEnabled());
        field->clear();
        QTest::keyClicks(field, "10.0.0.300");
        EXPECT_FALSE(connectButton->isEnabled());
        field->clear();
        QTest::keyClicks(field, "192.168.1.20");
        EXPECT_TRUE(connectButton->isEnabled());
        connectButton->click();
    });
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.commType, qor::CommType::ethernet);
    EXPECT_EQ(result.ipAddress, std::optional<QString>("192.168.1.20"));
    EXPECT_EQ(stored(preferences->ipAddress()), "192.168.1.20");
}

// Return in the address field is Connect: it connects to a valid address and does nothing with
// one the Connect button refuses.
TEST_F(ConnectionSettings, ReturnInTheAddressFieldIsConnect) {
    struct Case {
        const char* typed;
        bool connects;
    };
    for (const Case c : {Case{"192.168.1.20", true}, Case{"10.0.0.300", false}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
        ASSERT_TRUE(QCoro::waitFor(preferences->ipAddress().setValue("10.0.0.7")));
        auto dialog = make();
        // Set inside the lambda and read after the dialog has gone, to compare what the key did
        // with what the case expects.
        bool closedByReturn = false;
        const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
            auto* field = control<QWidget>("ConnectionDialogIpAddress")->findChild<QLineEdit*>();
            field->setFocus();
            field->clear();
            QTest::keyClicks(field, c.typed);
            auto* connectButton = control<QPushButton>("ConnectionDialogConnect");
            // The spy must exist before the key is sent. keyClick delivers the key directly, so
            // the count can be read right after it, and the refused address does not have to sit
            // through a wait for a closing that never comes.
            QSignalSpy pressed(connectButton, &QPushButton::clicked);
            QTest::keyClick(field, Qt::Key_Return);
            // The button's press is what the key did; the dialog then closes after the address is stored.
            if (pressed.count() == 1) {
                closedByReturn = waitUntil([] { return findByKey<QWidget>("connectionDialog") == nullptr; });
            }
            // With the refused address the dialog is still open, and runWith would not return
            // until something closes it.
            if (!closedByReturn) control<QPushButton>("ConnectionDialogCancel")->click();
        });
        EXPECT_EQ(closedByReturn, c.connects);
        EXPECT_EQ(result.cancelled, !c.connects);
        if (c.connects) {
            EXPECT_EQ(result.ipAddress, std::optional<QString>(c.typed));
        }
        EXPECT_EQ(stored(preferences->ipAddress()), c.connects ? c.typed : "10.0.0.7");
    }
}

// Escape is the dialog's Cancel: it closes with nothing chosen, the typed address not stored.
TEST_F(ConnectionSettings, EscapeClosesAsCancel) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
    ASSERT_TRUE(QCoro::waitFor(preferences->ipAddress().setValue("10.0.0.7")));
    auto dialog = make();
    bool closedByEscape = false;
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        auto* field = control<QWidget>("ConnectionDialogIpAddress")->findChild<QLineEdit*>();
        field->clear();
        QTest::keyClicks(field, "192.168.1.20");
        QTest::keyClick(field, Qt::Key_Escape);
        closedByEscape = waitUntil([] { return findByKey<QWidget>("connectionDialog") == nullptr; });
        // Left open by the key: closed by its button, so the test can tell.
        if (!closedByEscape) control<QPushButton>("ConnectionDialogCancel")->click();
    });
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(result.cancelled);
    // A cancelled result still names the interface that was showing, here LAN.
    EXPECT_EQ(result.commType, qor::CommType::ethernet);
    EXPECT_EQ(stored(preferences->ipAddress()), "10.0.0.7");
}

TEST_F(ConnectionSettings, AStoredAddressThatIsNoAddressShowsTheDefaultOne) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
    const std::pair<const char*, QString> cases[] = {{"999.1.1.1.1", "192.168.0.10"}, {"10.0.0.7", "10.0.0.7"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const QString shown = c.second;
        ASSERT_TRUE(QCoro::waitFor(preferences->ipAddress().setValue(c.first)));
        auto dialog = make();
        const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
            EXPECT_EQ(control<QWidget>("ConnectionDialogIpAddress")->findChild<QLineEdit*>()->text(), shown);
            EXPECT_TRUE(control<QPushButton>("ConnectionDialogConnect")->isEnabled());
            // Pressed without touching the field: the address on show must be the one returned,
            // the default included.
            control<QPushButton>("ConnectionDialogConnect")->click();
        });
        EXPECT_EQ(result.ipAddress, std::optional<QString>(shown));
    }
}

// The path is LAN, Bluetooth, LAN, Bluetooth, and the switch scan count goes 0, 1, 1, 2. The
// interface is stored at the switch and not at Connect, so Cancel leaves "Bluetooth" in the store
// where "LAN" was at the start.
TEST_F(ConnectionSettings, SwitchingScansOnlyTowardsBluetoothAndCancelKeepsTheStoredType) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
    auto dialog = make();
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        control<QRadioButton>("connectionDialog.bluetooth")->click();
        ASSERT_TRUE(waitUntil([&] { return control<QWidget>("connectionDialog.bluetoothArea")->isVisible(); }));
        EXPECT_EQ(switchScans, 1);
        EXPECT_EQ(control<QComboBox>("connectionDialog.deviceList")->currentIndex(), 0);
        EXPECT_TRUE(waitUntil([&] { return stored(preferences->commInterface()) == "Bluetooth"; }));
        control<QRadioButton>("connectionDialog.lan")->click();
        ASSERT_TRUE(waitUntil([&] { return control<QWidget>("connectionDialog.lanArea")->isVisible(); }));
        EXPECT_EQ(switchScans, 1);  // no scan towards LAN; the list stays
        control<QRadioButton>("connectionDialog.bluetooth")->click();
        // The old list is still there after the way back through LAN, so the count, not the list,
        // tells that a new scan took place.
        ASSERT_TRUE(waitUntil([&] { return switchScans == 2; }));
        ASSERT_TRUE(waitUntil([&] { return control<QWidget>("connectionDialog.bluetoothArea")->isVisible(); }));
        control<QPushButton>("ConnectionDialogCancel")->click();
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.commType, qor::CommType::bluetooth);
    EXPECT_EQ(result.ipAddress, std::nullopt);
    // A device was selected in the list, yet a cancelled result carries none.
    EXPECT_EQ(result.device, std::nullopt);
    EXPECT_EQ(stored(preferences->commInterface()), "Bluetooth");
}

// The stored interface is one this dialog cannot use. The user must still be able to leave it for
// LAN, and that switch is stored even though the dialog is then cancelled.
TEST_F(ConnectionSettings, WithoutBluetoothLeTheChoiceIsGreyedButLanStaysReachable) {
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("Bluetooth")));
    auto dialog = make(false);
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        auto* bluetooth = control<QRadioButton>("connectionDialog.bluetooth");
        auto* lan = control<QRadioButton>("connectionDialog.lan");
        EXPECT_FALSE(bluetooth->isEnabled());
        // The darkest pixel of each choice's label: "LAN" black, "Bluetooth" grey.
        const auto darkestLabelPixel = [](QRadioButton* radio) {
            // The style is asked where the label lies, so that the round indicator, which has dark
            // pixels of its own, stays out of the measurement.
            QStyleOptionButton option;
            option.initFrom(radio);
            option.text = radio->text();
            const QRect label = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
            // The label's rectangle is in widget coordinates and is used below as pixel
            // coordinates, which fits a device pixel ratio of 1.
            const QImage image = radio->grab().toImage();
            int darkest = 255;
            // QRect's bottom() and right() are the last row and column inside the rectangle, hence
            // <= in both loops.
            for (int y = label.top(); y <= label.bottom(); ++y) {
                for (int x = label.left(); x <= label.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
            return darkest;
        };
        EXPECT_LT(darkestLabelPixel(lan), 60);
        // qGray runs from 0 for black to 255 for white. A minimum above 120 means that not one
        // pixel of the label is dark, while the LAN label needs just one below 60. The gap between
        // the limits leaves room for differences in font smoothing.
        EXPECT_GT(darkestLabelPixel(bluetooth), 120);
        control<QRadioButton>("connectionDialog.lan")->click();
        ASSERT_TRUE(waitUntil([&] { return control<QWidget>("connectionDialog.lanArea")->isVisible(); }));
        control<QPushButton>("ConnectionDialogCancel")->click();
    });
    EXPECT_EQ(result.commType, qor::CommType::ethernet);
    EXPECT_EQ(stored(preferences->commInterface()), "LAN");
}

// No adapter here: the switch warns, lists nothing and leaves Connect disabled; nothing hangs.
TEST_F(ConnectionSettings, SwitchWithoutAnAdapterWarnsAndListsNothing) {
    if (qor::BleQtCentralClient::hasAdapter()) GTEST_SKIP() << "this machine has a Bluetooth adapter";
    ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
    // This test goes through the service's own scans instead of fakeScan, so the path without an
    // adapter is really taken.
    ConnectionSettingsDialog::Scan reload = [this] { return service->scanBle(); };
    ConnectionSettingsDialog dialog(reload, ConnectionSettingsDialog::scanOnSwitchFor(*service, screen.get()), *preferences,
                                    true);
    const auto result = runWith(dialog.show(screen.get()), "connectionDialog", [&] {
        control<QRadioButton>("connectionDialog.bluetooth")->click();
        ASSERT_TRUE(waitUntil([&] { return control<QWidget>("connectionDialog.bluetoothArea")->isVisible(); }));
        EXPECT_EQ(control<QComboBox>("connectionDialog.deviceList")->count(), 0);
        EXPECT_FALSE(control<QPushButton>("ConnectionDialogConnect")->isEnabled());
        control<QPushButton>("ConnectionDialogCancel")->click();
    });
    EXPECT_TRUE(result.cancelled);
    // An ASSERT, because the next line reads the first alert and needs it to exist.
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines, QStringList({"The Bluetooth setting of the device is disabled.",
                                                      "If you want to connect via Bluetooth, please enable it."}));
}

// Pictures of the three dialogs in both languages, for a person to look at:
// KO_DIALOG_SHOTS=<folder> writes them there.
TEST_F(ConnectionSettings, Screenshots) {
    const QString folder = qEnvironmentVariable("KO_DIALOG_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "KO_DIALOG_SHOTS not set";
    QDir().mkpath(folder);
    auto grab = [&](const QString& key, const QString& name) {
        QWidget* dialog = nullptr;
        // The assignment inside the condition keeps the widget that ended the wait, so it need not
        // be searched for again.
        waitUntil([&] { return (dialog = findByKey<QWidget>(key)) != nullptr; });
        settle(50);
        ASSERT_NE(dialog, nullptr);
        dialog->grab().save(folder + "/" + name + ".png");
    };
    for (AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        // The language is set before the dialogs of the round are made, so that they are built
        // with its texts.
        Translations::setCurrentLocale(locale);
        const QString suffix = locale == AppLocale::en ? "en" : "ja";
        ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("LAN")));
        auto lan = make();
        runWith(lan.show(screen.get()), "connectionDialog", [&] {
            grab("connectionDialog", "connection-lan-" + suffix);
            control<QPushButton>("ConnectionDialogCancel")->click();
        });
        ASSERT_TRUE(QCoro::waitFor(preferences->commInterface().setValue("Bluetooth")));
        auto ble = make();
        runWith(ble.show(screen.get()), "connectionDialog", [&] {
            clickReload();
            // Waits for both devices in `found`, so that the picture shows a filled list.
            waitUntil([&] { return control<QComboBox>("connectionDialog.deviceList")->count() == 2; });
            grab("connectionDialog", "connection-bluetooth-" + suffix);
            control<QPushButton>("ConnectionDialogCancel")->click();
        });
        runWith(BluetoothAuthDialog::show(screen.get()), "bluetoothAuthDialog", [&] {
            QTest::keyClicks(findByKey<QLineEdit>("bluetoothAuthAuthField"), "secret");
            grab("bluetoothAuthDialog", "password-" + suffix);
            findByKey<QPushButton>("bluetoothAuthCancel")->click();
        });
        QPointer<SensorInformationDialog> info =
            SensorInformationDialog::show(screen.get(), "protection mode", "", "KRX-62TBN", "K000123");
        // This show returns the dialog itself and not a task, so the picture is taken directly,
        // without runWith.
        grab("SensorInfoDialog", "sensor-information-" + suffix);
        info->okButton()->click();
        // The dialog must be gone before the next round, which looks for the same key and could
        // otherwise grab the one in the earlier language.
        waitUntil([&] { return !info; });
    }
    // The locale is set through a static call and outlasts this test; other tests here compare
    // English texts.
    Translations::setCurrentLocale(AppLocale::en);
}

}  // namespace
}  // namespace app::test
