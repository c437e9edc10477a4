/*
 * Applies a loaded log to the program in a fixed order: find the plug-in for the log's model, work
 * out the area, layer and region counts, hand the settings to the load target, then give the
 * records to the player. The counts start from the plug-in's records and are overridden by the
 * log's own areas where it has them. The records go last, so the target is already set up when the
 * player becomes ready. The caller must keep the target, player and contents alive until the task
 * completes.
 */
#include "Page/Main/ContentView/MonitorMode/LogParserExt.h"

#include <charconv>

#include "Dialog/MessageDialog.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/ContentView/MonitorMode/ILogLoadTarget.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Model/PluginFactory.h"
#include "Page/Model/SensorModelBase.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace log_parser_ext_detail {

// The first record with the key decides, even if its value is bad and a later duplicate is good.
// The whole value must be hexadecimal digits without a prefix: "10" gives 16, while "0x10" stops
// at the x and gives the fallback, as do an empty or overflowing value.
int hexValue(const std::vector<qor::InformationRecord>& records, std::string_view key, int fallback) {
    for (const qor::InformationRecord& record : records) {
        if (record.key != key) continue;
        int value = 0;
        const char* begin = record.value.data();
        const char* end = begin + record.value.size();
        const auto [ptr, ec] = std::from_chars(begin, end, value, 16);
        return ec == std::errc() && ptr == end ? value : fallback;
    }
    return fallback;
}

}  // namespace log_parser_ext_detail

LogParserExt::Counts LogParserExt::counts(const std::vector<qor::InformationRecord>& pluginRecords,
                                          const std::optional<qor::AreaData>& areas) {
    Counts counts{log_parser_ext_detail::hexValue(pluginRecords, "max_areas", 2),
                  log_parser_ext_detail::hexValue(pluginRecords, "number_of_layers", 3),
                  log_parser_ext_detail::hexValue(pluginRecords, "max_regions", 5)};
    // An area section that is present but empty, or whose first area has no layer,
    // gives nothing to count from: the plug-in's counts stay for what is missing.
    if (areas && areas->length() > 0) {
        counts.maxAreas = areas->length();
        // The first area and its first layer stand for the whole log; the other areas are not
        // compared with them.
        const qor::AreaRecord& first = (*areas)[0];
        if (first.length() > 0) {
            counts.layers = first.length();
            counts.maxRegions = first.layers[0].length();
        }
    }
    return counts;
}

QCoro::Task<bool> LogParserExt::applyLogSettings(ILogLoadTarget& target, LogPlayerNotifier& player,
                                                 qor::QlxContents& contents, QPointer<QWidget> context) {
    const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(std::string_view(contents.model()));
    if (!plugin) {
        inputs::MessageDialog messages(context);
        QStringList lines;
        lines.append(LocaleSettings::instance().currentTranslations().message().logPlay().notSupportedModel());
        // The player is unloaded before the message is awaited, so it does not stay in a
        // half-loaded state while the error is open.
        player.initialize();
        co_await messages.showError(std::move(lines));
        co_return false;
    }
    player.setScanCycle(contents.scanMsec());
    const std::vector<qor::InformationRecord>& pluginRecords = plugin->information().records();
    const std::optional<qor::AreaData> areas = contents.areaData();
    const Counts c = counts(pluginRecords, areas);
    const std::vector<qor::InformationRecord> information =
        contents.replaceSensorInfo(pluginRecords, c.maxAreas, c.maxRegions, c.layers);
    co_await target.applyLogSettings(contents, *plugin, areas, c.maxAreas, c.maxRegions, c.layers, information,
                                     context);
    {
        // The batch covers the three updates below and ends with this block. Nothing is awaited
        // inside it, so it is not held across a suspension.
        const BarRebuildBatch bars;
        std::vector<qor::LogRecord> records = contents.takeRecords();
        // Has to be read before the records are moved into the player's data on the next line. An
        // empty log leaves the target's distance-only setting as it was.
        if (!records.empty()) target.setDistanceOnly(records[0].measurementData.intensity.size() == 0);
        player.setData(LogData(std::move(records)));
        target.setGrouping(contents.grouping());
    }
    co_return true;
}

}  // namespace app
