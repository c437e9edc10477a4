/*
 * Checks settings rows by building them from a logic factory and a model, then reading back the
 * label, unit, input and status indicator. PageLogic and PageFactory put one observable page value
 * behind the rows, shared with the test itself. A change makes a round trip: the input writes the
 * page value, the page's listener reports it, and the row runs update(), which copies the value
 * back for display. Later tests put several rows in a container and follow the keyboard focus
 * through it.
 */
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "SettingItem/DropdownBox.h"
#include "SettingItem/InputStatusIndicator.h"
#include "SettingItem/Logic/SimpleLogicFactory.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/SettingContainerWidget.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingItemWidget.h"
#include "SettingItem/SettingNumeric.h"
#include "support/DialogTestHelpers.h"
#include "support/NumericFixture.h"

using namespace inputs;

namespace {

// A logic over shared page state, as the parameter pages have: it reads the
// state in update() and reports changes of it.
class PageLogic : public BaseInputLogic<SettingInt> {
public:
    PageLogic(std::shared_ptr<const SettingItemModel<SettingInt>> model, std::shared_ptr<InputStatusValue> status,
              std::shared_ptr<qor::ObservableValue<SettingInt>> page)
        : BaseInputLogic<SettingInt>(std::move(model), std::move(status)), _page(std::move(page)) {
        // The callback captures this, so the subscription is kept as a member and shares the
        // logic's lifetime.
        _subscription = _page->listen([this] { notifyChanged(); });
    }
    // Gives the copy taken by the last update(), not the live page value; before the first
    // update() that is 0.
    SettingInt currentValue() const override { return _shown; }
    // Leaves _shown alone: the new value comes back through the listener and the next update().
    void setCurrentValue(SettingInt value) override { _page->set(value); }
    bool isReadOnly() const override { return readOnly; }
    // Status comes from comparing with the model's default: for a default of 10, a page value of
    // 10 gives normal and 35 gives edited.
    void update(QWidget*) override {
        ++updates;
        _shown = _page->value();
        status()->set(_shown == model().defaultValue ? InputStatus::normal : InputStatus::edited);
    }
    int updates = 0;
    // A plain flag that notifies nobody, so a test that changes it has to rebuild the row.
    bool readOnly = false;

private:
    std::shared_ptr<qor::ObservableValue<SettingInt>> _page;
    SettingInt _shown = 0;
    // Declared last, so it is destroyed first, while the members the logic works on still exist.
    qor::Subscription _subscription;
};

class PageFactory : public InputLogicFactory {
public:
    explicit PageFactory(std::shared_ptr<qor::ObservableValue<SettingInt>> page) : _page(std::move(page)) {}
    std::shared_ptr<BaseInputLogic<SettingInt>> intLogic(const std::shared_ptr<const SettingItemModel<SettingInt>>& model,
                                                         const std::shared_ptr<InputStatusValue>& status) override {
        // A later call replaces last, so it belongs to the newest row when one factory serves
        // several.
        last = std::make_shared<PageLogic>(model, status, _page);
        return last;
    }
    std::shared_ptr<PageLogic> last;

private:
    std::shared_ptr<qor::ObservableValue<SettingInt>> _page;
};

// The default of 10 matches the page value the numeric row starts with, so a fresh row counts as
// unedited.
std::shared_ptr<const SettingNumericIntModel> toleranceModel(bool labelVisible = true) {
    SettingNumericIntModel::Fields f;
    f.id = "tolerance";
    f.label = "Tolerance";
    f.unit = "mm";
    f.isLabelVisible = labelVisible;
    f.defaultValue = 10;
    f.min = 0;
    f.max = 100;
    f.step = 5;
    return std::make_shared<const SettingNumericIntModel>(f);
}

// The choice values 0, 1 and 2 equal their positions, so a page value and a box index can be
// compared directly.
std::shared_ptr<const SettingDropdownModel> modeModel() {
    SettingDropdownModel::Fields f;
    f.id = "meas_mode";
    f.label = "Mode";
    f.items = {{"Standard", 0}, {"High resolution", 1}, {"Long range", 2}};
    return std::make_shared<const SettingDropdownModel>(f);
}

// Looks for the colour's exact spelling in the style sheet; a label greyed by other means would
// not count. The label must not be null.
bool isGrey(QLabel* label) { return label->styleSheet().contains("#9E9E9E"); }

TEST(SettingItemWidgetTest, RowShowsLabelInputUnitAndFollowsTheLogic) {
    auto page = std::make_shared<qor::ObservableValue<SettingInt>>(10);
    PageFactory factory(page);
    QWidget window;
    SettingItemWidget row(factory, toleranceModel(), &window);
    EXPECT_EQ(row.objectName(), "tolerance");
    // The row adds the colon and the spaces; the model holds the bare words.
    EXPECT_EQ(row.labelText()->text(), "Tolerance : ");
    EXPECT_EQ(row.unitText()->text(), " mm");
    // This pointer is used again after the page changes, so the test relies on a rebuild keeping
    // the same element.
    auto* numeric = dynamic_cast<SettingNumeric*>(row.element());
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->upDown()->field()->text(), "10");
    EXPECT_EQ(row.indicator()->status(), InputStatus::normal);
    EXPECT_EQ(row.status(), factory.last->status());

    const int before = factory.last->updates;
    page->set(35);  // the shared state changes: the row builds again
    EXPECT_GT(factory.last->updates, before);
    EXPECT_EQ(numeric->upDown()->field()->text(), "35");
    EXPECT_EQ(row.indicator()->status(), InputStatus::edited);

    // No rebuild is asked for here: the change of enabled() must reach the label, the unit and the
    // field by itself.
    factory.last->enabled()->set(false);
    EXPECT_TRUE(isGrey(row.labelText()));
    EXPECT_TRUE(isGrey(row.unitText()));
    EXPECT_FALSE(numeric->upDown()->field()->isEnabled());
}

TEST(SettingItemWidgetTest, LabelFlags) {
    auto logic = std::make_shared<SimpleInputLogic<SettingInt>>(1, nullptr, SimpleInputLogic<SettingInt>::Options{false, {}});
    SimpleLogicFactory<SettingInt> factory(logic);
    QWidget window;
    // Hiding the label takes the unit away too, although the model still sets "mm".
    SettingItemWidget hidden(factory, toleranceModel(false), &window);
    EXPECT_EQ(hidden.labelText(), nullptr);
    EXPECT_EQ(hidden.unitText(), nullptr);
    // Uses the same disabled logic as the greyed row below, so the two options alone account for
    // the black label and the absent indicator.
    SettingItemWidget plain(factory, toleranceModel(), SettingItemWidgetOptions{false, false}, &window);
    EXPECT_FALSE(isGrey(plain.labelText()));
    EXPECT_EQ(plain.indicator(), nullptr);
    SettingItemWidget greyed(factory, toleranceModel(), &window);
    EXPECT_TRUE(isGrey(greyed.labelText()));
}

TEST(SettingItemWidgetTest, DropdownCommitsAChoiceAtOnce) {
    auto page = std::make_shared<qor::ObservableValue<SettingInt>>(1);
    PageFactory factory(page);
    QWidget window;
    SettingItemWidget row(factory, modeModel(), &window);
    auto* dropdown = dynamic_cast<SettingDropdown*>(row.element());
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->box()->currentIndex(), 1);
    EXPECT_EQ(dropdown->box()->itemText(2), " Long range ");
    // QComboBox emits activated for a user's choice. Emitting it by hand does not move the index,
    // so the 2 seen below has come back from the page through the row.
    emit dropdown->box()->activated(2);
    EXPECT_EQ(page->value(), 2);
    EXPECT_EQ(dropdown->box()->currentIndex(), 2);
    page->set(7);  // a value without a choice selects none
    EXPECT_EQ(dropdown->box()->currentIndex(), -1);
}

TEST(SettingItemWidgetTest, DropdownThatCannotBeUsed) {
    struct Case { bool enabled; bool readOnly; };
    // The first case is disabled but not read-only, the second enabled but read-only. Both must be
    // locked, yet only the first box is disabled.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        auto page = std::make_shared<qor::ObservableValue<SettingInt>>(0);
        PageFactory factory(page);
        QWidget window;
        SettingItemWidget row(factory, modeModel(), &window);
        factory.last->readOnly = c.readOnly;
        factory.last->enabled()->set(c.enabled);
        row.rebuild();
        auto* dropdown = dynamic_cast<SettingDropdown*>(row.element());
        EXPECT_EQ(dropdown->box()->isEnabled(), c.enabled);
        EXPECT_TRUE(dropdown->box()->isLocked());
        EXPECT_TRUE(dropdown->box()->styleSheet().contains("image: none"));  // no arrow
        // A signal emitted by hand gets past the disabled widget, so the dropdown itself has to
        // refuse the choice and leave the page at 0.
        emit dropdown->box()->activated(2);
        EXPECT_EQ(page->value(), 0);
        EXPECT_EQ(dropdown->box()->currentIndex(), 0);
    }
}

TEST(SettingItemWidgetTest, ContainerHasTitleDividerAndOneRowPerItem) {
    auto page = std::make_shared<qor::ObservableValue<SettingInt>>(10);
    PageFactory factory(page);
    SettingContainerModel model{"Detection", {toleranceModel(), modeModel()}};
    QWidget window;
    auto* container = new SettingContainerWidget(model, factory, &window);
    EXPECT_EQ(container->findChild<QLabel*>("containerTitle")->text(), "Detection");
    EXPECT_EQ(container->findChild<QWidget*>("containerDivider")->height(), 2);
    // Stops the test here if the count is wrong, since the next line indexes the second row.
    ASSERT_EQ(container->rows().size(), 2);
    EXPECT_EQ(container->rows()[1]->objectName(), "meas_mode");
    window.resize(420, 200);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(container);
    layout->addStretch(1);
    window.show();
    // Both rows share this page: 25 is an edited tolerance, and for the mode it is a value without
    // a choice.
    page->set(25);
    inputs::test::spin();
    inputs::test::grabIfAsked(&window, "setting_container");
}

// Tab goes through a container's rows; the area that holds them is no stop of its own unless it
// shows that it has the keyboard. Seen as the window paints.
TEST(SettingItemWidgetTest, ContainerScrollAreaTakesTheKeyboardOnlyWithAMark) {
    auto page = std::make_shared<qor::ObservableValue<SettingInt>>(10);
    PageFactory factory(page);
    SettingContainerModel model{"Detection", {toleranceModel(), modeModel()}};
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new SettingContainerWidget(model, factory, &window));
    window.resize(420, 200);
    window.show();
    // Qt gives the keyboard focus only to widgets of the active window.
    QApplication::setActiveWindow(&window);
    inputs::test::spin();
    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        // Areas that Tab cannot reach need no mark and are passed over.
        if (!(area->focusPolicy() & Qt::TabFocus)) continue;
        // Without this, a focus mark vanishing from a row would make the two pictures differ even
        // if the area drew nothing.
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        inputs::test::spin();
        const QImage before = window.grab().toImage();
        area->setFocus(Qt::TabFocusReason);
        inputs::test::spin();
        // The focus may not land on the area itself, for example when it has a focus proxy; then
        // there is nothing to compare.
        if (area->hasFocus()) {
            EXPECT_NE(window.grab().toImage(), before) << "the area takes the keyboard and shows nothing";
        }
    }
}

}  // namespace
