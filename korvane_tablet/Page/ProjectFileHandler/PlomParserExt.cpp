/*
 * Decides which sensor model a parsed project is applied with, and then hands the contents and
 * that model's plug-in to the target. Both refusals, for a model without a plug-in and for a
 * conflict with the connected sensor, come before the first change to the target, so a false
 * result leaves it as it was.
 */
#include "Page/ProjectFileHandler/PlomParserExt.h"

#include "Dialog/MessageDialog.h"
#include "Page/Model/PluginFactory.h"
#include "Page/ProjectFileHandler/IProjectFileTarget.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace plom_parser_ext_detail {

QCoro::Task<> showError(QPointer<QWidget> context, QString text) {
    inputs::MessageDialog messages(context);
    QStringList lines;
    lines.append(std::move(text));
    co_await messages.showError(std::move(lines));
}

}  // namespace plom_parser_ext_detail

QCoro::Task<bool> PlomParserExt::applySettings(IProjectFileTarget& target, qor::PlomContents& contents,
                                               QPointer<QWidget> context, bool ignoreModel) {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    const std::optional<std::string> current = target.selectedModelName();
    const std::string file = contents.model();
    // False when no model is selected, so wherever this is true `*current` may be read.
    const bool differs = current && *current != file;
    // With "A" selected and "B" in the file, an Import takes "A" and an Open takes "B". With no
    // model selected, both take "B".
    const std::string model = ignoreModel && differs ? *current : file;

    const std::unique_ptr<SensorModelBase> plugin = PluginFactory::make(std::string_view(model));
    if (!plugin) {
        co_await plom_parser_ext_detail::showError(
            context, texts.message().project().read().notSupportedModel(QString::fromStdString(file)));
        co_return false;
    }
    const bool connected = target.isConnected();
    if (connected && differs && !ignoreModel) {
        co_await plom_parser_ext_detail::showError(
            context, texts.message().project().read().notMatchToConnectingSensor(QString::fromStdString(*current),
                                                                                 QString::fromStdString(file)));
        co_return false;
    }
    // The separate `!current` test is needed because `differs` is false without a selected model.
    // A selected model that matches the file is not installed again.
    if (!connected && !ignoreModel && (!current || differs)) target.installPlugin(*plugin);
    co_await target.applyContents(contents, *plugin, context);
    co_return true;
}

}  // namespace app
