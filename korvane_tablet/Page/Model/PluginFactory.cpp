/*
 * Reduces a product name to a bare comparison form and picks the plug-in class by it. The make()
 * overloads all end in the string_view one, so the comparison rules live in one place.
 */
#include "Page/Model/PluginFactory.h"

#include <string>

#include "Page/Model/Krx62tbm.h"
#include "Page/Model/Krx62tbn.h"

namespace app {

namespace {
bool pluginFactoryIsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

// Blanks are removed at the ends only: "KRX-62TBM\r\n" becomes "KRX62TBM", but "KRX 62TBM" keeps
// its blank and matches no model. Bytes outside a to z are kept as they are.
std::string PluginFactory::normalizedName(std::string_view productName) {
    while (!productName.empty() && pluginFactoryIsSpace(productName.front())) productName.remove_prefix(1);
    while (!productName.empty() && pluginFactoryIsSpace(productName.back())) productName.remove_suffix(1);
    std::string name;
    name.reserve(productName.size());
    for (char c : productName) {
        if (c == '-') continue;
        name.push_back((c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return name;
}

std::unique_ptr<SensorModelBase> PluginFactory::make(std::string_view productName) {
    const std::string name = normalizedName(productName);
    // The names compared here must be written in normalized form, upper case without hyphens, or
    // they can never match.
    if (name == "KRX62TBM") return std::make_unique<Krx62tbm>();
    if (name == "KRX62TBN") return std::make_unique<Krx62tbn>();
    return nullptr;
}

std::unique_ptr<SensorModelBase> PluginFactory::make(const QString& productName) {
    // QString knows every Unicode blank; the byte form only the ASCII ones.
    const std::string text = productName.trimmed().toStdString();
    return make(std::string_view(text));
}

}  // namespace app
