/*
 * Checks what lies beneath a settings row: how a simple logic holds and reports its value, what
 * models default to, how other parameters' values decide a flag, and which input element is built.
 * The element depends on two things together, the model's class and the logic's value type; a pair
 * that misses on either gets none of the real inputs. A row whose factory supplies no logic still
 * gets an element, which says NOT SET.
 */
#include <QLabel>
#include <gtest/gtest.h>

#include "SettingItem/Logic/SimpleLogicFactory.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/Model/SettingNumericDoubleModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/NotSetElement.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingInputFactory.h"
#include "SettingItem/SettingIpField.h"
#include "SettingItem/SettingItemWidget.h"
#include "SettingItem/SettingNumeric.h"

using namespace inputs;

namespace {

// A factory that serves integer and text models only.
class IntAndTextFactory : public InputLogicFactory {
public:
    // Together with stringLogic this is all the class overrides, so a request for a real-number
    // logic gets the base class's answer, which the row test below expects to be null.
    std::shared_ptr<BaseInputLogic<SettingInt>> intLogic(const std::shared_ptr<const SettingItemModel<SettingInt>>&,
                                                         const std::shared_ptr<InputStatusValue>&) override {
        return std::make_shared<SimpleInputLogic<SettingInt>>(1, nullptr);
    }
    std::shared_ptr<BaseInputLogic<QString>> stringLogic(const std::shared_ptr<const SettingItemModel<QString>>&,
                                                         const std::shared_ptr<InputStatusValue>&) override {
        return std::make_shared<SimpleInputLogic<QString>>(QStringLiteral("192.168.0.10"), nullptr);
    }
};

// Fills in the numeric fields only; its users look at the logic and the element class, not at
// label texts.
std::shared_ptr<const SettingNumericDoubleModel> doubleModel() {
    SettingNumericDoubleModel::Fields f;
    f.min = 0;
    f.max = 10;
    f.step = 0.5;
    f.fractionDigits = 1;
    return std::make_shared<const SettingNumericDoubleModel>(f);
}

TEST(SettingLogicTest, ALogicWithoutStatusReportsNormal) {
    // The null is the change callback, so setting 4 below also shows that a logic works without
    // one.
    SimpleInputLogic<SettingInt> logic(3, nullptr);
    EXPECT_EQ(logic.status()->value(), InputStatus::normal);
    logic.setCurrentValue(4);
    // Still normal although 4 differs from the initial 3: unlike PageLogic, a simple logic does
    // not derive its status from the default.
    EXPECT_EQ(logic.status()->value(), InputStatus::normal);
    EXPECT_TRUE(logic.enabled()->value());
    EXPECT_FALSE(logic.isReadOnly());
}

TEST(SettingLogicTest, SimpleLogicTellsOnChangedFirstAlsoForAnEqualValue) {
    std::vector<std::pair<SettingInt, SettingInt>> calls;  // (new value, held value at the call)
    // Declared before it is filled because the callback reads it through a reference. The callback
    // first runs in setCurrentValue, when the pointer is set.
    std::shared_ptr<SimpleInputLogic<SettingInt>> logic;
    logic = std::make_shared<SimpleInputLogic<SettingInt>>(5, [&](const SettingInt& v) {
        calls.emplace_back(v, logic->currentValue());
    });
    logic->setCurrentValue(5);
    logic->setCurrentValue(6);
    // Setting 5 over 5 is still reported. For 6 the callback finds 5 still held, so it runs before
    // the value is stored and can compare old with new.
    EXPECT_EQ(calls, (std::vector<std::pair<SettingInt, SettingInt>>{{5, 5}, {6, 5}}));
    EXPECT_EQ(logic->currentValue(), 6);
    // The logic's own model takes the initial value as its default, and setting 6 does not move
    // it.
    EXPECT_EQ(logic->model().defaultValue, 5);
    EXPECT_TRUE(logic->model().id.isEmpty());
}

TEST(SettingLogicTest, ModelDefaults) {
    SettingNumericIntModel::Fields f;
    // Just these four fields are set; the checks below, valueType() aside, read fields that were
    // left alone.
    f.defaultValue = 3;
    f.min = 0;
    f.max = 9;
    f.step = 1;
    const SettingNumericIntModel model(f);
    EXPECT_TRUE(model.isLabelVisible);
    EXPECT_EQ(model.fractionDigits, 0);
    EXPECT_EQ(model.width, 60);
    EXPECT_TRUE(model.upDownVisible);
    EXPECT_FALSE(model.commitOnRepeat);
    EXPECT_FALSE(model.autofocus);
    EXPECT_EQ(model.offset, 0);
    // The list is optional, so a model without processes differs from one with an empty list.
    EXPECT_FALSE(model.valueChangedProcesses.has_value());
    EXPECT_EQ(model.valueType(), SettingValueType::integer);
    EXPECT_EQ(SettingIpFieldModel({}).formatType, IpFormatType::normal);
}

TEST(SettingLogicTest, ValueChangedProcessesDecideOnlyWhenTheirParameterHasAValue) {
    using Process = OnValueChangedProcess<SettingInt>;
    // Each process pairs a parameter's id with a test on that parameter's value.
    const std::vector<Process> processes = {{"meas_mode", [](const SettingInt& v) { return v == 1; }},
                                            {"other", [](const SettingInt& v) { return v > 0; }}};
    // An empty optional means the parameter has no value, which is not the same as 0: for "other",
    // 0 is a value and fails its test.
    struct Case { std::optional<SettingInt> mode; std::optional<SettingInt> other; bool before; bool after; };
    // A process that has a value overrides the starting flag: mode 1 turns false into true, and
    // mode 2 turns true into false. With mode 1 and other 0, the first test passes, the second
    // fails, and the result is false.
    const Case cases[] = {
        {{}, {}, true, true},  {{}, {}, false, false},  // no values: unchanged
        {1, {}, false, true},  {2, {}, true, false},
        {1, 5, false, true},   {1, 0, true, false},
    };
    for (const auto& c : cases) {
        auto valueOf = [&](const QString& key) { return key == "meas_mode" ? c.mode : c.other; };
        EXPECT_EQ(Process::resolve(processes, valueOf, c.before), c.after);
    }
}

TEST(SettingLogicTest, ARowWhoseFactoryHasNoLogicShowsNotSet) {
    QWidget window;
    IntAndTextFactory partial;
    SettingItemWidget row(partial, doubleModel(), &window);
    // The missing logic shows as null here, while element() below is still a usable widget.
    EXPECT_EQ(row.logic(), nullptr);
    EXPECT_NE(dynamic_cast<NotSetElement*>(row.element()), nullptr);
    EXPECT_EQ(row.element()->findChild<QLabel*>("notSet")->text(), "NOT SET");

    // Uses the same kind of model with a factory that does serve doubles, so the factory alone
    // makes the difference.
    SimpleLogicFactory<double> simple(std::make_shared<SimpleInputLogic<double>>(2.5, nullptr));
    SettingItemWidget served(simple, doubleModel(), &window);
    // The row must hold the factory's own logic object, not a copy, or changes made through one
    // would not be seen in the other.
    EXPECT_EQ(served.logic(), simple.logic());
    EXPECT_NE(dynamic_cast<SettingNumeric*>(served.element()), nullptr);
}

TEST(SettingLogicTest, ElementChoiceByExactModelClassAndLogicType) {
    SettingNumericIntModel::Fields numericFields;
    numericFields.max = 10;
    numericFields.step = 1;
    SettingDropdownModel::Fields dropdownFields;
    dropdownFields.items = {{"A", 0}, {"B", 1}};
    // Models and logics are held by their base types, so the factory has to find the concrete
    // class at run time.
    const std::shared_ptr<const SettingItemModelBase> numericInt = std::make_shared<const SettingNumericIntModel>(numericFields);
    const std::shared_ptr<const SettingItemModelBase> numericReal = doubleModel();
    const std::shared_ptr<const SettingItemModelBase> dropdown = std::make_shared<const SettingDropdownModel>(dropdownFields);
    const std::shared_ptr<const SettingItemModelBase> ip = std::make_shared<const SettingIpFieldModel>(SettingIpFieldModel::Fields{});
    // Its value type fits the integer logic, but its class is neither numeric nor dropdown, so the
    // pair gets no input.
    const std::shared_ptr<const SettingItemModelBase> plainInt =
        std::make_shared<const SettingItemModel<SettingInt>>(SettingItemModel<SettingInt>::Fields{});

    const std::shared_ptr<InputLogicBase> intLogic = std::make_shared<SimpleInputLogic<SettingInt>>(1, nullptr);
    const std::shared_ptr<InputLogicBase> realLogic = std::make_shared<SimpleInputLogic<double>>(1.0, nullptr);
    const std::shared_ptr<InputLogicBase> textLogic = std::make_shared<SimpleInputLogic<QString>>("1.1.1.1", nullptr);

    enum Kind { notSet, dropdownKind, numericKind, ipKind };
    struct Case { const char* name; std::shared_ptr<const SettingItemModelBase> model; std::shared_ptr<InputLogicBase> logic; Kind kind; };
    // After the four good pairs come pairs with one half missing or swapped. Real logic with an
    // integer model and the reverse both fail, so no conversion between number types takes place.
    const std::vector<Case> cases = {
        {"int + dropdown", dropdown, intLogic, dropdownKind},
        {"int + numeric int", numericInt, intLogic, numericKind},
        {"real + numeric real", numericReal, realLogic, numericKind},
        {"text + ip", ip, textLogic, ipKind},
        {"no logic", numericInt, nullptr, notSet},
        {"real + numeric int", numericInt, realLogic, notSet},
        {"int + numeric real", numericReal, intLogic, notSet},
        {"int + plain int model", plainInt, intLogic, notSet},
        {"text + dropdown", dropdown, textLogic, notSet},
    };
    QWidget parent;
    for (const auto& c : cases) {
        SettingInputElement* element = SettingInputFactory::create(c.model, c.logic, &parent);
        // A failed cast gives null, so an element of some other class, or none at all, leaves the
        // kind at notSet.
        Kind kind = notSet;
        if (dynamic_cast<SettingDropdown*>(element)) kind = dropdownKind;
        if (dynamic_cast<SettingNumeric*>(element)) kind = numericKind;
        if (dynamic_cast<SettingIpField*>(element)) kind = ipKind;
        EXPECT_EQ(kind, c.kind) << c.name;
    }
}

}  // namespace
