#pragma once

#include <memory>
#include <string_view>

#include <QString>

#include "Page/Model/SensorModelBase.h"

namespace app {

// Turns a product name, as a sensor reports it or a file stores it, into a new
// plug-in of that model. The name is compared without surrounding white space,
// without hyphens and in upper case, so " krx-62-tbn " is a KRX-62TBN. Any other
// name ("Not set", empty, unknown models) gives none: an unsupported model.
class PluginFactory {
public:
    static std::unique_ptr<SensorModelBase> make(std::string_view productName);
    static std::unique_ptr<SensorModelBase> make(const QString& productName);
    static std::unique_ptr<SensorModelBase> make(const char* productName) {
        return make(std::string_view(productName ? productName : ""));
    }

    // The form in which names are compared.
    static std::string normalizedName(std::string_view productName);

    PluginFactory() = delete;
};

}  // namespace app
