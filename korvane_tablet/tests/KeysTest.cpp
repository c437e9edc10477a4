/*
 * Checks the keys by which widgets are found: how their texts are built, that they are kept, and
 * that a marked widget can be looked up. A key joins the prefix of its group to a suffix, and
 * applyTo puts that text on a widget as its object name. The texts are spelled out here because
 * neither part can be derived from the C++ names, so a changed spelling fails a test instead of
 * silently breaking a lookup.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <memory>

#include "Page/Keys/WidgetTestKeys.h"

using namespace app;

TEST(ScreenKeys, AMemberEqualsAKeyBuiltFromTheSameTextsAndIsKept) {
    const WidgetKey& connection = WidgetTestKeys::actionBar().connection();
    EXPECT_EQ(connection, WidgetKey(QStringLiteral("ActionBarConnection")));
    EXPECT_EQ(connection, WidgetTestIdentify(QStringLiteral("ActionBar")).createUniqueKey(QStringLiteral("Connection")));
    EXPECT_FALSE(connection == WidgetTestKeys::actionBar().disconnection());
    // Addresses are compared, not texts: repeated calls return the same stored key, so a reference
    // to it can be held.
    EXPECT_EQ(&connection, &WidgetTestKeys::actionBar().connection());
    EXPECT_EQ(&WidgetTestKeys::sideMenu(), &WidgetTestKeys::sideMenu());
}

TEST(ScreenKeys, KeyTextsArePrefixAndSuffixWithoutSeparator) {
    const struct {
        // A reference suffices because the groups keep their keys, as the test above checks.
        const WidgetKey& key;
        const char* text;
    } cases[] = {
        // Suffixes that differ from their member names.
        {WidgetTestKeys::log().successfullyStop(), "LogSuccessfully"},
        {WidgetTestKeys::sensorInformation().currentState(), "SensorInfoCurrentStatus"},
        {WidgetTestKeys::extractorKey().invalidContnt(), "LogExtractorInvalidContent"},
        {WidgetTestKeys::detectOutput().inText(), "DetectOutputInputText"},
        // Prefixes that are not the group's class name.
        {WidgetTestKeys::bluetoothAuth().dialog(), "bluetoothAuthDialog"},
        {WidgetTestKeys::sensorInformation().dialog(), "SensorInfoDialog"},
        {WidgetTestKeys::connectionDialog().ipAddress(), "ConnectionDialogIpAddress"},
        {WidgetTestKeys::receptionDialog().sinCmd(), "ReceptionDialogsIN"},
        {WidgetTestKeys::receptionDialog().paCmd(), "ReceptionDialogPA"},
        {WidgetTestKeys::initialOperation().ok(), "InitialOperationOK"},
        {WidgetTestKeys::sideMenu().stopRecordIsNo(), "SideMenuStopRecordIsNo"},
        {WidgetTestKeys::statusLabel().rec(), "StatusLabelRec"},
        {WidgetTestKeys::actionBar().noFinishLogRec(), "ActionBarNoFinishLogRec"},
        {WidgetTestKeys::detectOutput().outAuxiliaryText(), "DetectOutputOutAuxiliaryText"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.key.value(), QString::fromLatin1(c.text));
}

// Outputs have five icons and inputs six, so 6 gives the 5th output but the 6th input. Zero and
// negative numbers also take the last icon, not the first.
TEST(ScreenKeys, IconNumbersOutsideTheRangeTakeTheLastIcon) {
    const auto& keys = WidgetTestKeys::detectOutput();
    const struct {
        int n;
        const char* output;
        const char* input;
    } cases[] = {
        {1, "DetectOutput1stOutput", "DetectOutput1stInput"}, {2, "DetectOutput2ndOutput", "DetectOutput2ndInput"},
        {3, "DetectOutput3rdOutput", "DetectOutput3rdInput"}, {4, "DetectOutput4thOutput", "DetectOutput4thInput"},
        {5, "DetectOutput5thOutput", "DetectOutput5thInput"}, {6, "DetectOutput5thOutput", "DetectOutput6thInput"},
        {0, "DetectOutput5thOutput", "DetectOutput6thInput"}, {9, "DetectOutput5thOutput", "DetectOutput6thInput"},
        {-1, "DetectOutput5thOutput", "DetectOutput6thInput"},
    };
    for (const auto& c : cases) {
        // The number is added to the message, since one loop runs through all the cases.
        EXPECT_EQ(keys.getOutputIconKey(c.n).value(), QString::fromLatin1(c.output)) << c.n;
        EXPECT_EQ(keys.getInputIconKey(c.n).value(), QString::fromLatin1(c.input)) << c.n;
    }
}

TEST(ScreenKeys, AnElementMarkedWithAKeyIsFoundByIt) {
    QWidget page;
    // The page is the button's parent: it deletes the button, and findChild searches only among
    // its descendants.
    auto* button = new QPushButton(&page);
    WidgetTestKeys::actionBar().reboot().applyTo(button);
    EXPECT_EQ(page.findChild<QPushButton*>(QStringLiteral("ActionBarReboot")), button);
}
