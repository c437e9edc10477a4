/*
 * Checks the plug-ins that describe two sensor models: their built-in information records, their
 * parameter definitions and the setting items shown for them. Definitions and items are parallel
 * lists, so the tests compare them by position and send item values through the codec of the
 * matching definition. Further tests cover the factory that turns a model name into a plug-in, the
 * rules that disable items or follow a written value, and the record generator. Texts are fixed
 * when a plug-in is built, so the language in force at that moment decides what the checks on
 * titles, labels and messages see.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Page/Model/INRecordGenerator.h"
#include "Page/Model/Krx62tbm.h"
#include "Page/Model/Krx62tbn.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/RegionParameterSetting.h"
#include "Page/Model/VntOptionSettings.h"
#include "Page/Model/VntSystemSettings.h"
#include "SettingItem/Model/SettingDropdownModel.h"
#include "SettingItem/Model/SettingIpFieldModel.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "i18n/LocaleSettings.h"

using namespace app;
using inputs::SettingInt;

namespace {

// Restores the process-wide language after a test that forces one.
class ForcedLocale {
public:
    // The initializer list reads the current language before the body switches it; the other way
    // round the forced language would be saved as the previous one.
    explicit ForcedLocale(AppLocale locale) : _previous(LocaleSettings::instance().currentLocale()) {
        LocaleSettings::instance().useLocale(locale);
    }
    // Running in the destructor, the restore also happens when a failed ASSERT leaves the test
    // early.
    ~ForcedLocale() { LocaleSettings::instance().useLocale(_previous); }

private:
    AppLocale _previous;
};

// One row of expectations for a model. interfaces is the exact text of the last information
// record, and bluetooth decides whether the additional Bluetooth setting is expected.
struct ModelCase {
    const char* name;
    std::function<std::unique_ptr<SensorModelBase>()> build;
    std::string interfaces;
    bool bluetooth;
};

std::vector<ModelCase> modelCases() {
    return {
        {"KRX-62TBM", [] { return std::make_unique<Krx62tbm>(); }, "ETHERNET", false},
        {"KRX-62TBN", [] { return std::make_unique<Krx62tbn>(); }, "ETHERNET;BLUETOOTH", true},
    };
}

// The names keep the order of the definitions, so comparing the result with a list checks order as
// well as content.
std::vector<std::string> namesOf(const std::vector<qor::ParameterDefinition>& definitions) {
    std::vector<std::string> names;
    for (const auto& d : definitions) names.push_back(d.name);
    return names;
}

template <class Items>
std::vector<std::string> idsOf(const Items& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) ids.push_back(item->id.toStdString());
    return ids;
}

// Every value an integer item can hold at its edges: its default, its limits
// or each of its choices.
std::vector<SettingInt> valuesOf(const inputs::SettingItemModelBase& item) {
    // The casts pick the kind of item. For a numeric one, default and both limits are enough, as
    // the longest and shortest texts are expected at the edges.
    if (const auto* numeric = dynamic_cast<const inputs::SettingNumericIntModel*>(&item)) {
        return {numeric->defaultValue, numeric->min, numeric->max};
    }
    if (const auto* dropdown = dynamic_cast<const inputs::SettingDropdownModel*>(&item)) {
        std::vector<SettingInt> values{dropdown->defaultValue};
        for (const auto& choice : dropdown->items) values.push_back(choice.value);
        return values;
    }
    // An empty list means that the item is of neither kind; the caller treats this as a failure,
    // so a new kind of integer item cannot pass unchecked.
    return {};
}

// Every value an item offers goes through the parameter codec into a wire
// text of exactly the definition's length and reads back as the same value.
void expectItemsFitTheirDefinitions(const std::vector<qor::ParameterDefinition>& definitions,
                                    const std::vector<std::shared_ptr<const inputs::SettingItemModelBase>>& items) {
    // A failed ASSERT returns from this helper only, not from the calling test. It is needed
    // before the loop, which uses one index for both vectors.
    ASSERT_EQ(definitions.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& definition = definitions[i];
        const auto& item = *items[i];
        SCOPED_TRACE(definition.name);
        EXPECT_EQ(item.id.toStdString(), definition.name);
        EXPECT_EQ(definition.access, qor::AccessType::user);
        // An address item holds text, so valuesOf would return nothing for it. Only its default is
        // encoded and measured here, then the loop moves on.
        if (const auto* ip = dynamic_cast<const inputs::SettingIpFieldModel*>(&item)) {
            const auto detail = definition.getDetail(qor::ParameterValue{ip->defaultValue.toStdString()});
            // getDetail may give no result, so this has to be checked before detail is
            // dereferenced.
            ASSERT_TRUE(detail);
            EXPECT_EQ(static_cast<int>(detail->value.size()), definition.length) << detail->value;
            continue;
        }
        const auto values = valuesOf(item);
        ASSERT_FALSE(values.empty()) << "an integer item of an unexpected kind";
        for (SettingInt value : values) {
            // The value is widened to int64_t for encoding and for the comparison after decoding,
            // so both sides hold the same type and differ only if the number does.
            const auto detail = definition.getDetail(qor::ParameterValue{std::int64_t{value}});
            ASSERT_TRUE(detail) << value;
            EXPECT_EQ(static_cast<int>(detail->value.size()), definition.length) << value << " -> " << detail->value;
            EXPECT_EQ(definition.getValue(detail->value), std::optional(qor::ParameterValue{std::int64_t{value}}))
                << value << " -> " << detail->value;
        }
    }
}

// A vector of pointers to a derived item does not convert to a vector of base pointers, so the
// elements are converted one by one. The copies share ownership with the originals.
template <class T>
std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> asBase(const std::vector<T>& items) {
    return {items.begin(), items.end()};
}

}  // namespace

TEST(SensorModelPlugin, BothModelsDescribeTheirSensorAndTheirParameters) {
    // The full list, in page order, belongs to the model with Bluetooth; the list for the other
    // model is derived from it by erasing one name.
    const std::vector<std::string> tbnSensorParams{
        "invert_outputs", "reference_input_on",      "meas_mode",     "bluetooth_signal_mode",
        "udp_reply_addr", "layer_mode",              "rain_filter_n", "scanmedian_filter_value",
        "irg_filter_on",  "echo_select",             "scan_skip_count"};
    for (const auto& model : modelCases()) {
        SCOPED_TRACE(model.name);
        const auto plugin = model.build();

        // Built-in information: 22 records ending in the interfaces; read through the data model.
        const auto& records = plugin->information().records();
        // The count is asserted because records.back() below needs a vector that is not empty.
        ASSERT_EQ(records.size(), 22u);
        EXPECT_EQ(plugin->information().modelName(), model.name);
        EXPECT_EQ(records.back(), (qor::InformationRecord{"comm_interfaces", qor::ParameterType::asciiString,
                                                          model.interfaces}));
        const qor::VntInformation info(records);
        EXPECT_EQ(info.productName(), model.name);
        EXPECT_EQ(info.totalSteps(), 2880);
        EXPECT_EQ(info.firstStep(), 0);
        EXPECT_EQ(info.lastStep(), 800);
        EXPECT_EQ(info.frontStep(), 400);
        // The figures agree with each other: 800 steps from first to last, at 360 / 2880 degrees
        // each, make 100 degrees, and the front step 400 lies in the middle.
        EXPECT_EQ(info.fieldOfView(), 100);
        EXPECT_EQ(info.maxRange(), 30000);
        EXPECT_EQ(info.areaMaxRange(), 10000);
        EXPECT_EQ(info.maxAreas(), 2);
        EXPECT_EQ(info.maxOutputs(), 5);
        EXPECT_EQ(info.motorSpeed(), 1200);
        EXPECT_EQ(info._getValue("number_of_layers", 1), 3);
        EXPECT_TRUE(info.supportsMultiLayer());
        EXPECT_TRUE(info.supportsReferenceArea());
        EXPECT_FALSE(info.hasLaserOffArea());
        EXPECT_FALSE(info.supportsDetached());
        EXPECT_EQ(info.auxiliaryOutputs(), std::vector<std::string>{"Reference"});
        EXPECT_EQ(info.supportsBluetooth(), model.bluetooth);

        // Sensor parameters: definitions and items agree one for one, in group order.
        std::vector<std::string> expected = tbnSensorParams;
        if (!model.bluetooth) std::erase(expected, "bluetooth_signal_mode");
        EXPECT_EQ(namesOf(*plugin->params()), expected);
        const auto items = plugin->settings().getSettingItemModels();
        EXPECT_EQ(idsOf(items), expected);
        const auto& groups = plugin->settings().containers();
        ASSERT_EQ(groups.size(), 3u);
        // Titles are compared in English, so this test needs English to be the language in force
        // when the plug-in is built.
        EXPECT_EQ(groups[0].title, QStringLiteral("System"));
        EXPECT_EQ(groups[1].title, QStringLiteral("Layer"));
        EXPECT_EQ(groups[2].title, QStringLiteral("Option"));
        // The first group takes the Bluetooth setting, hence five items or four. The layer group
        // has one item in both models.
        EXPECT_EQ(groups[0].items.size(), model.bluetooth ? 5u : 4u);
        EXPECT_EQ(groups[1].items.size(), 1u);
        expectItemsFitTheirDefinitions(*plugin->params(), items);

        // Region and reference parameters.
        EXPECT_EQ(namesOf(*plugin->regionParamDefs()),
                  (std::vector<std::string>{"on_delay", "off_delay", "hysteresis", "minimum_detect_size"}));
        EXPECT_EQ(namesOf(*plugin->referenceParamDefs()),
                  (std::vector<std::string>{"tolerance", "on_delay", "off_delay", "minimum_detect_size"}));
        expectItemsFitTheirDefinitions(*plugin->regionParamDefs(), asBase(plugin->regionParameters()));
        expectItemsFitTheirDefinitions(*plugin->referenceParamDefs(), asBase(plugin->referenceSettings()));
        // Region items hide their labels while reference items show them, although both lists
        // share three of their parameter names.
        for (const auto& item : plugin->regionParameters()) EXPECT_FALSE(item->isLabelVisible) << item->id.toStdString();
        for (const auto& item : plugin->referenceSettings()) EXPECT_TRUE(item->isLabelVisible) << item->id.toStdString();
    }
}

// Two plug-ins of one model have equal definitions at different addresses, so changing one cannot
// affect the other. Repeated calls on a single plug-in return the same objects, which lets callers
// compare or keep pointers while it lives.
TEST(SensorModelPlugin, EveryPluginOwnsItsObjectsAndHandsOutTheSameOnes) {
    const auto first = PluginFactory::make("KRX-62TBN");
    const auto second = PluginFactory::make("KRX-62TBN");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(first->params(), second->params());
    EXPECT_EQ(*first->params(), *second->params());
    EXPECT_NE(first->regionParamDefs(), second->regionParamDefs());
    EXPECT_EQ(first->params(), first->params());
    EXPECT_EQ(&first->information(), &first->information());
    EXPECT_EQ(first->settings().getSettingItemModels()[0], first->settings().getSettingItemModels()[0]);
}

TEST(SensorModelPlugin, DelaysAreShownOneAboveTheStoredValueAndRegionInputsAreWider) {
    const Krx62tbm plugin;
    for (const auto& items : {plugin.regionParameters(), plugin.referenceSettings()}) {
        for (const auto& item : items) {
            const auto* numeric = dynamic_cast<const inputs::SettingNumericIntModel*>(item.get());
            // Other items are passed over: the pointer cast gives null for a different kind, and
            // the id check leaves just the two delays.
            if (!numeric || (item->id != "on_delay" && item->id != "off_delay")) continue;
            // The shown number is the stored one plus offset, so the user sees 1 to 128. With an
            // offset of 1 the sensor's range is 0 to 127.
            EXPECT_EQ(numeric->min + numeric->offset, 1);
            EXPECT_EQ(numeric->max + numeric->offset, 128);
        }
    }
    // The on delay is first among the region items but second among the reference items, where the
    // tolerance precedes it. The reference cast throws if the item is of another kind, which also
    // fails the test.
    EXPECT_EQ(dynamic_cast<const inputs::SettingNumericIntModel&>(*plugin.regionParameters()[0]).width, 90);
    EXPECT_EQ(dynamic_cast<const inputs::SettingNumericIntModel&>(*plugin.referenceSettings()[1]).width, 60);
}

TEST(SensorModelPlugin, WjModeDisablesExactlyTheFourModeDependentSettings) {
    const Krx62tbn plugin;
    for (SettingInt mode : {0, 1}) {
        std::vector<std::string> disabled;
        for (const auto& base : plugin.settings().getSettingItemModels()) {
            const auto* item = dynamic_cast<const inputs::SettingItemModel<SettingInt>*>(base.get());
            // Items without such rules do not depend on another setting and are skipped.
            if (!item || !item->valueChangedProcesses) continue;
            // resolve asks the lookup for the edited value of the setting a rule names. This
            // lookup answers for meas_mode alone, so a rule tied to another key would find no
            // value.
            const bool enabled = inputs::OnValueChangedProcess<SettingInt>::resolve(
                *item->valueChangedProcesses,
                [mode](const QString& key) { return key == "meas_mode" ? std::optional(mode) : std::nullopt; }, true);
            if (!enabled) disabled.push_back(item->id.toStdString());
            // Without an edited mode the item stays enabled.
            EXPECT_TRUE(inputs::OnValueChangedProcess<SettingInt>::resolve(
                *item->valueChangedProcesses, [](const QString&) { return std::optional<SettingInt>(); }, true));
        }
        if (mode == 0) {
            // The names were collected in page order, so the comparison fixes both which items are
            // disabled and their sequence.
            EXPECT_EQ(disabled, (std::vector<std::string>{"invert_outputs", "reference_input_on", "rain_filter_n",
                                                          "echo_select"}));
        } else {
            EXPECT_TRUE(disabled.empty());
        }
    }
}

TEST(SensorModelPlugin, WrittenValuesGiveTheirFollowUpAndMessage) {
    const Krx62tbn plugin;
    // The map holds plain pointers into items owned by the plug-in, so it may be used only while
    // plugin exists. The address item is not an integer item and is left out.
    std::map<std::string, const inputs::SettingItemModel<SettingInt>*> byId;
    for (const auto& base : plugin.settings().getSettingItemModels()) {
        if (const auto* item = dynamic_cast<const inputs::SettingItemModel<SettingInt>*>(base.get())) {
            byId[item->id.toStdString()] = item;
        }
    }
    // The operation belongs to the item, while the message depends on the written number. For
    // meas_mode, 2 and -1 have no text, yet the reboot is still expected.
    const struct {
        const char* id;
        SettingInt written;
        inputs::PostWriteOperation operation;
        QString message;
    } cases[] = {
        {"meas_mode", 0, inputs::PostWriteOperation::rebootAndReconnect, "Area judgment will not be performed."},
        {"meas_mode", 1, inputs::PostWriteOperation::rebootAndReconnect, "Area judgment is performed."},
        {"meas_mode", 2, inputs::PostWriteOperation::rebootAndReconnect, ""},
        {"meas_mode", -1, inputs::PostWriteOperation::rebootAndReconnect, ""},
        {"bluetooth_signal_mode", 2, inputs::PostWriteOperation::none,
         "Bluetooth settings are applied after the sensor is rebooted."},
        {"scan_skip_count", 0, inputs::PostWriteOperation::none, ""},
        {"scan_skip_count", 3, inputs::PostWriteOperation::none,
         "The Scan skipping function is activated.\nThis function dis-activates On/Off delay and Interference "
         "Reduction Filter."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " = " + std::to_string(c.written));
        // at() throws for a missing id, where operator[] would insert a null pointer and the next
        // line would dereference it.
        const auto* item = byId.at(c.id);
        ASSERT_TRUE(item->valueWrittenProcess);
        EXPECT_EQ(item->valueWrittenProcess->operation, c.operation);
        EXPECT_EQ(item->valueWrittenProcess->waitMilliseconds, 10000);
        // Qt compares a null and an empty QString as equal, so either will do where no message is
        // expected.
        EXPECT_EQ(item->valueWrittenProcess->message(c.written), c.message);
    }
    for (const char* id : {"invert_outputs", "layer_mode", "echo_select"}) EXPECT_FALSE(byId.at(id)->valueWrittenProcess) << id;
    // The Bluetooth item comes after every item of order 0 on the page.
    EXPECT_EQ(byId.at("bluetooth_signal_mode")->order, -1);
}

TEST(SensorModelPlugin, APluginKeepsTheTextsOfTheLanguageItWasBuiltIn) {
    std::unique_ptr<SensorModelBase> japanese;
    {
        // The inner block ends before the English guard is created. Otherwise that guard would
        // save Japanese as the language to go back to, and the order of the two restores would
        // matter.
        ForcedLocale forced(AppLocale::ja);
        japanese = PluginFactory::make("KRX-62TBN");
    }
    ForcedLocale english(AppLocale::en);
    const auto& system = japanese->settings().containers()[0];
    EXPECT_EQ(system.title, QStringLiteral("システム"));
    // Index 2 is the meas_mode item, the third in the first group; the cast throws if another kind
    // of item stands there.
    const auto& measMode = dynamic_cast<const inputs::SettingDropdownModel&>(*system.items[2]);
    EXPECT_EQ(measMode.label, QStringLiteral("動作モード"));
    EXPECT_EQ(measMode.items[0].label, QStringLiteral("LXモード"));
    // The message is requested while English is in force, so its text must have been chosen at
    // construction too.
    EXPECT_EQ(measMode.valueWrittenProcess->message(1), QStringLiteral("エリア判定が有効になります。"));
    EXPECT_EQ(japanese->regionParameters()[3]->label, QStringLiteral("最小検出物"));
    // A plug-in built now gets English titles, which shows that the language did change and that
    // the older object simply kept its own texts.
    EXPECT_EQ(PluginFactory::make("KRX-62TBN")->settings().containers()[0].title, QStringLiteral("System"));
}

// Blanks are dropped at the ends, hyphens anywhere, and case is ignored: "K-R-X-6-2-T-B-N" still
// matches. A blank or underscore inside the name stays and prevents a match, and so does a missing
// or additional letter, as the whole name is compared.
TEST(PluginFactory, NamesAreComparedWithoutBlanksHyphensOrCase) {
    const struct {
        const char* name;
        const char* model;  // nullptr: no plug-in
    } cases[] = {
        {"KRX-62TBM", "KRX-62TBM"},
        {"KRX-62TBN", "KRX-62TBN"},
        {"krx-62tbn", "KRX-62TBN"},
        {"  KRX-62TBN\t\r\n", "KRX-62TBN"},
        {"K-R-X-6-2-T-B-N", "KRX-62TBN"},
        {"KRX62TBM", "KRX-62TBM"},
        {"Krx-62Tbm ", "KRX-62TBM"},
        {"", nullptr},
        {"Not set", nullptr},
        {"KRX-62TB", nullptr},
        {"KRX-62TBNX", nullptr},
        {"KRX 62TBN", nullptr},
        {"VNT-91DF", nullptr},
        {"KRX_62TBN", nullptr},
    };
    for (const auto& c : cases) {
        const auto plugin = PluginFactory::make(c.name);
        if (!c.model) {
            EXPECT_FALSE(plugin) << c.name;
            // Without this the assertion below would fail for a name that is rightly refused.
            continue;
        }
        ASSERT_TRUE(plugin) << c.name;
        EXPECT_EQ(plugin->information().modelName(), c.model) << c.name;
    }
    EXPECT_TRUE(PluginFactory::make(QStringLiteral(" krx-62tbm ")));
    EXPECT_TRUE(PluginFactory::make(QStringLiteral("\u3000KRX-62TBN\u00A0")));  // Unicode blanks around a name
    // A null QString counts as an empty name and gives no plug-in.
    EXPECT_FALSE(PluginFactory::make(QString()));
}

// The width is a minimum. 100 is 64 in hexadecimal and gets two blanks to fill four places, while
// 100000 is 186A0 and keeps all five digits.
TEST(INRecordGenerator, NumbersArePaddedWithBlanksAndNeverCut) {
    const struct {
        bool hexadecimal;
        int width;
        std::int64_t value;
        const char* text;
        qor::ParameterType type;
    } cases[] = {
        {true, 4, 100, "  64", qor::ParameterType::unsignedHexadecimal},
        {true, 4, 2880, " B40", qor::ParameterType::unsignedHexadecimal},
        {true, 4, 30000, "7530", qor::ParameterType::unsignedHexadecimal},
        {false, 2, 2, " 2", qor::ParameterType::unsignedDecimal},
        {false, 4, 1200, "1200", qor::ParameterType::unsignedDecimal},
        {true, 4, 100000, "186A0", qor::ParameterType::unsignedHexadecimal},
        {true, 0, 0, "0", qor::ParameterType::unsignedHexadecimal},
    };
    for (const auto& c : cases) {
        // The flag also sets the record type, which reading back depends on: "  64" is 100 as
        // hexadecimal but would be 64 as decimal.
        const auto record = INRecordGenerator::numeric("x", c.hexadecimal, c.width, c.value);
        EXPECT_EQ(record, (qor::InformationRecord{"x", c.type, c.text})) << c.value;
        // Read back through the data model, the blanks do not matter.
        EXPECT_EQ(qor::ParameterType::toValue<std::int64_t>(record.value, record.type, -1), c.value) << c.text;
    }
    EXPECT_EQ(INRecordGenerator::boolean("b", true).value, "1");
    EXPECT_EQ(INRecordGenerator::boolean("b", false).value, "0");
    EXPECT_EQ(INRecordGenerator::string("s", "a b").type, qor::ParameterType::asciiString);
}

// The list is one shorter than the usual 22. The key is absent altogether, which a reader can tell
// apart from a record with an empty value.
TEST(SensorBasicInformation, AnEmptyInterfacesTextLeavesTheInterfacesRecordOut) {
    const SensorBasicInformation info("", "KRX-62TBM");
    EXPECT_EQ(info.records().size(), 21u);
    EXPECT_FALSE(qor::VntInformation(info.records()).containsKey("comm_interfaces"));
}

TEST(VntOptionSettings, ScanSkipCountShowsTheExplanationThatNamesTheFilter) {
    // The list starts with an entry so that the test can tell appending from replacing: the new
    // definition has to come last and the size has to become 2.
    std::vector<qor::ParameterDefinition> definitions{{"earlier", qor::ParameterType::binDigit, 1,
                                                       qor::AccessType::user}};
    const auto item = VntOptionSettings::scanSkipCount(definitions);
    ASSERT_EQ(definitions.size(), 2u);
    // The returned item and the appended definition are linked by name only, so the two must match
    // exactly.
    EXPECT_EQ(item->id, QString::fromStdString(definitions.back().name));
    EXPECT_EQ(item->unit, QStringLiteral("(0 - 5) * Setting to 1 or higher dis-activates On/Off delay and "
                                         "Interference Reduction Filter."));
}
