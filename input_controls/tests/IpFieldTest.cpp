/*
 * Checks IPv4 address entry on three levels: the text rules alone, the field widget, and the
 * setting element that stores an address through its logic. The widget tests type with simulated
 * keys, end the edit by a focus-out event, and compare the shown text with the value in the shared
 * notifier. That notifier links field and owner: it holds the address while the text is valid and
 * nullopt when it is not. The setting tests look at the commits that reach the logic's callback.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Dialog/Element/IpAddress.h"
#include "Dialog/Element/IpField.h"
#include "SettingItem/Logic/SimpleInputLogic.h"
#include "SettingItem/SettingIpField.h"
#include "support/DialogTestHelpers.h"

using namespace inputs;

namespace {

// Delivers the event straight to the field, so an edit can end without another widget taking the
// focus. sendEvent returns after the handlers have run, so results can be checked on the next
// line.
void loseFocus(QLineEdit* field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The first key replaces the selection. With an empty text no key is sent and the old text stays,
// so a caller that wants an empty field has to clear it.
void typeOver(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

TEST(IpAddressTest, Validity) {
    struct Case { const char* text; bool valid; };
    // The first part is stricter than the others: leading zeros pass there only before a single
    // nonzero digit, so 01 and 009 are valid but 00, 010 and 090 are not. Later parts may read 000
    // or 010. Four digits fail even when the number is small, as in 0004.
    const Case cases[] = {
        {"192.168.0.10", true}, {"255.255.255.255", true}, {"30.1.1.1", true},  {"01.1.1.1", true},
        {"009.1.1.1", true},    {"192.168.000.010", true}, {"1.0.0.0", true},
        {"0.0.0.0", false},     {"256.1.1.1", false},      {"1.256.1.1", false}, {"1.2.3", false},
        {"1.2.3.4.5", false},   {"010.1.1.1", false},      {"00.1.1.1", false},  {"090.1.1.1", false},
        {"1.2.3.", false},      {"1..2.3", false},         {" 1.2.3.4", false},  {"1.2.3.4 ", false},
        {"+1.2.3.4", false},    {"1.2.3.0004", false},     {"", false},          {"a.b.c.d", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IpAddress::isValid(QString::fromLatin1(c.text)), c.valid) << c.text;
}

TEST(IpAddressTest, ZeroPaddingConversions) {
    // The padded form has three digits for each part and no dots: 192168000010 splits into 192,
    // 168, 000 and 010.
    EXPECT_EQ(IpAddress::fromZeroPadded("192168000010"), "192.168.0.10");
    EXPECT_EQ(IpAddress::fromZeroPadded("010000000001"), "10.0.0.1");
    EXPECT_EQ(IpAddress::toZeroPadded("10.0.0.1"), "010000000001");
    EXPECT_EQ(IpAddress::toZeroPadded("192.168.0.10"), "192168000010");
    EXPECT_EQ(IpAddress::withoutLeadingZeros("192.168.000.010"), "192.168.0.10");
}

class IpFieldTest : public ::testing::Test {
protected:
    // Puts a new notifier in `entered` on each call, so after a second call the tests see only the
    // newest field's value. The window is the field's parent and deletes it unless the test does
    // so first.
    IpField* make(std::optional<QString> initial, std::function<void(std::optional<QString>)> onFocusLost = {}) {
        entered = std::make_shared<EnteredTextNotifier>(std::move(initial));
        IpField::Options options;
        options.key = QStringLiteral("IpKey");
        options.label = QStringLiteral("IP address");
        options.onFocusLost = std::move(onFocusLost);
        auto* field = new IpField(entered, options, &window);
        window.show();
        return field;
    }
    QWidget window;
    std::shared_ptr<EnteredTextNotifier> entered;
};

TEST_F(IpFieldTest, SetUpTakesOnlyAValidAddress) {
    EXPECT_EQ(make(QStringLiteral("192.168.0.10"))->field()->text(), "192.168.0.10");
    EXPECT_EQ(entered->value(), QString("192.168.0.10"));
    IpField* invalid = make(QStringLiteral("300.1.1.1"));
    EXPECT_EQ(invalid->field()->text(), "");
    EXPECT_EQ(entered->value(), std::nullopt);
    EXPECT_EQ(invalid->field()->placeholderText(), "192.168.0.10");
    EXPECT_EQ(invalid->objectName(), "IpKey");
    EXPECT_EQ(invalid->height(), 48);
}

TEST_F(IpFieldTest, TypingKeepsDigitsAndDotsAndPublishesValidity) {
    IpField* ip = make(std::nullopt);
    QLineEdit* field = ip->field();
    QTest::keyClicks(field, "10.0.0");
    // Three parts are not yet an address, so the notifier has no value until the fourth part
    // arrives.
    EXPECT_EQ(entered->value(), std::nullopt);
    QTest::keyClicks(field, "a ");
    EXPECT_EQ(field->text(), "10.0.0");
    QTest::keyClicks(field, ".1");
    EXPECT_EQ(entered->value(), QString("10.0.0.1"));
    typeOver(field, "123.123.123.1234");
    EXPECT_EQ(field->text(), "123.123.123.123");  // the sixteenth character is refused
    // Backspace removes the whole selection, and an empty field publishes nullopt.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(entered->value(), std::nullopt);
}

TEST_F(IpFieldTest, LeavingTidiesLeadingZerosAndTellsTheOwner) {
    struct Case { const char* typed; const char* shown; std::optional<QString> told; };
    const Case cases[] = {
        {"01.1.1.1", "1.1.1.1", QString("1.1.1.1")},
        {"192.168.000.010", "192.168.0.10", QString("192.168.0.10")},
        {"192.168.0.10", "192.168.0.10", QString("192.168.0.10")},
        {"010.1.1.1", "010.1.1.1", std::nullopt},
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<std::optional<QString>> told;
        IpField* ip = make(std::nullopt, [&](std::optional<QString> a) { told.push_back(a); });
        typeOver(ip->field(), QString::fromLatin1(c.typed));
        // typeOver sends no keys for an empty text, so this row needs its own clear.
        if (QString::fromLatin1(c.typed).isEmpty()) ip->field()->clear();
        loseFocus(ip->field());
        EXPECT_EQ(ip->field()->text().toStdString(), c.shown) << c.typed;
        // Typing must not call the callback; leaving calls it once. The assert also guards told[0]
        // below.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0], c.told) << c.typed;
        EXPECT_EQ(entered->value(), c.told);
        // The callback refers to `told`, which ends with this pass, so the field must go first.
        delete ip;
    }
}

TEST_F(IpFieldTest, ADisabledFieldTakesNoInput) {
    entered = std::make_shared<EnteredTextNotifier>(QStringLiteral("192.168.0.10"));
    IpField::Options options;
    options.enabled = false;
    auto* ip = new IpField(entered, options, &window);
    EXPECT_FALSE(ip->field()->isEnabled());
    // isVisibleTo asks whether the label would show if the field did, which works here although
    // the window is never shown.
    EXPECT_FALSE(ip->findChild<QWidget*>("ipLabel")->isVisibleTo(ip));
    QTest::keyClicks(ip->field(), "1");
    EXPECT_EQ(ip->field()->text(), "192.168.0.10");
}

TEST_F(IpFieldTest, AnOwnerSettingTheNotifier) {
    IpField* ip = make(QStringLiteral("192.168.0.10"));
    entered->set(QStringLiteral("10.1.1.1"));
    EXPECT_EQ(ip->field()->text(), "10.1.1.1");
    entered->set(QStringLiteral("300.1.1.1"));
    EXPECT_EQ(ip->field()->text(), "10.1.1.1");
    EXPECT_EQ(entered->value(), QString("300.1.1.1"));
    inputs::test::spin();
    EXPECT_EQ(entered->value(), std::nullopt);
    EXPECT_EQ(ip->field()->text(), "10.1.1.1");
}

TEST_F(IpFieldTest, SettingIpFieldStoresTheModelsFormat) {
    struct Case { IpFormatType format; const char* stored; const char* shown; const char* typed; const char* committed; };
    const Case cases[] = {
        {IpFormatType::zeroPadding, "192168000010", "192.168.0.10", "10.0.0.1", "010000000001"},
        {IpFormatType::normal, "192.168.0.10", "192.168.0.10", "10.0.0.1", "10.0.0.1"},
        {IpFormatType::normal, "192.168.0.10", "192.168.0.10", "010.00.0.1", nullptr},  // invalid: nothing stored
    };
    for (const auto& c : cases) {
        std::vector<QString> commits;
        auto logic = std::make_shared<SimpleInputLogic<QString>>(QString::fromLatin1(c.stored),
                                                                 [&](const QString& v) { commits.push_back(v); });
        SettingIpFieldModel::Fields f;
        f.formatType = c.format;
        auto* element = new SettingIpField(logic, std::make_shared<const SettingIpFieldModel>(f), &window);
        QLineEdit* field = element->ipField()->field();
        EXPECT_EQ(field->text().toStdString(), c.shown);
        EXPECT_EQ(element->ipField()->width(), 140);
        typeOver(field, QString::fromLatin1(c.typed));
        loseFocus(field);
        if (c.committed) {
            EXPECT_EQ(commits, std::vector<QString>({QString::fromLatin1(c.committed)}));
        } else {
            EXPECT_TRUE(commits.empty());
            EXPECT_EQ(field->text().toStdString(), c.shown);  // the stored address again
        }
        delete element;
    }
}

// A command commits the focused address field as leaving it does, and the focus stays.
TEST_F(IpFieldTest, TheFocusedAddressFieldCommitsWhatItShows) {
    struct Case { const char* typed; const char* committed; const char* shown; };
    const Case cases[] = {
        {"10.0.0.1", "10.0.0.1", "10.0.0.1"},
        {"10.0.0", nullptr, "192.168.0.10"},  // not an address: the stored one again
    };
    for (const auto& c : cases) {
        std::vector<QString> commits;
        auto logic = std::make_shared<SimpleInputLogic<QString>>(QStringLiteral("192.168.0.10"),
                                                                 [&](const QString& v) { commits.push_back(v); });
        auto* element = new SettingIpField(logic, std::make_shared<const SettingIpFieldModel>(SettingIpFieldModel::Fields{}), &window);
        window.show();
        // A widget has the keyboard focus only in the active window, and commitFocused is given no
        // field, so the focus must be in place before it is called.
        QApplication::setActiveWindow(&window);
        QLineEdit* field = element->ipField()->field();
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        typeOver(field, QString::fromLatin1(c.typed));
        SettingInputElement::commitFocused();
        EXPECT_EQ(commits, c.committed ? std::vector<QString>{QString::fromLatin1(c.committed)} : std::vector<QString>{})
            << c.typed;
        EXPECT_EQ(field->text().toStdString(), c.shown) << c.typed;
        EXPECT_TRUE(field->hasFocus()) << c.typed;
        delete element;
    }
}

}  // namespace
