/*
 * Holds the application's facts in one process-wide record and guards each with a set-once rule.
 * The public getters and setters all go through appInfoRead() and appInfoWrite(), passing the
 * fact's name for the error text.
 */
#include "Page/Main/AppInfo.h"

#include <optional>
#include <stdexcept>

namespace app {

namespace {

// An empty optional means not set yet, which keeps that state apart from a fact set to an empty
// text.
struct AppInfoFacts {
    std::optional<QString> version;
    std::optional<QString> buildNumber;
    std::optional<QString> productName;
};

AppInfoFacts& appInfoFacts() {
    static AppInfoFacts facts;
    return facts;
}

// The reference points into the shared record, so it must not be kept across resetForTesting().
const QString& appInfoRead(const std::optional<QString>& fact, const char* name) {
    if (!fact) throw std::logic_error(std::string("AppInfo.") + name + " read before it was set");
    return *fact;
}

// An empty value counts as set too: after setBuildNumber(QString()) a second call throws.
void appInfoWrite(std::optional<QString>& fact, QString value, const char* name) {
    if (fact) throw std::logic_error(std::string("AppInfo.") + name + " set twice");
    fact = std::move(value);
}

}  // namespace

const QString& AppInfo::version() {
    return appInfoRead(appInfoFacts().version, "version");
}

const QString& AppInfo::buildNumber() {
    return appInfoRead(appInfoFacts().buildNumber, "buildNumber");
}

const QString& AppInfo::productName() {
    return appInfoRead(appInfoFacts().productName, "productName");
}

void AppInfo::setVersion(QString version) {
    appInfoWrite(appInfoFacts().version, std::move(version), "version");
}

void AppInfo::setBuildNumber(QString buildNumber) {
    appInfoWrite(appInfoFacts().buildNumber, std::move(buildNumber), "buildNumber");
}

void AppInfo::setProductName(QString productName) {
    appInfoWrite(appInfoFacts().productName, std::move(productName), "productName");
}

bool AppInfo::isVersionSet() {
    return appInfoFacts().version.has_value();
}

bool AppInfo::isProductNameSet() {
    return appInfoFacts().productName.has_value();
}

void AppInfo::resetForTesting() {
    appInfoFacts() = AppInfoFacts{};
}

}  // namespace app
