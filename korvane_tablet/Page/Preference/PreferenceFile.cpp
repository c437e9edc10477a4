#include "Page/Preference/PreferenceFile.h"

#include <QDir>
#include <QIODevice>
#include <QStandardPaths>

#include <span>
#include <type_traits>
#include <variant>

#include "File/Preference/PreferenceFileFormat.h"

namespace app {

namespace {

// The file is decoded by our own reader, which takes only the kinds of value the items
// hold and never recurses into what the file nests, so no content of the file can stop
// the program. A file that is no preference file at all reads as an empty one, so every
// item reads its default and the next write replaces the file.
bool readPreferences(QIODevice& device, QSettings::SettingsMap& map) {
    constexpr auto maxBytes = static_cast<qint64>(qor::PreferenceFileFormat::kMaxFileBytes);
    if (device.size() > maxBytes) return true;
    const QByteArray bytes = device.read(maxBytes + 1);
    const auto entries = qor::PreferenceFileFormat::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
    if (!entries) return true;
    for (const auto& [key, value] : *entries) {
        QVariant stored;
        std::visit(
            [&stored](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::u16string>) {
                    stored = QVariant::fromValue(QString::fromStdU16String(v));
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    stored = QVariant::fromValue(qint64(v));
                } else {
                    stored = QVariant::fromValue(v);
                }
            },
            value);
        map.insert(QString::fromStdU16String(key), stored);
    }
    return true;
}

// Only the kinds of value the items hold can be stored.
bool writePreferences(QIODevice& device, const QSettings::SettingsMap& map) {
    qor::PreferenceMap entries;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        const QVariant& value = it.value();
        const QMetaType type = value.metaType();
        std::u16string key = it.key().toStdU16String();
        if (type == QMetaType::fromType<bool>()) {
            entries.emplace(std::move(key), value.toBool());
        } else if (type == QMetaType::fromType<qint64>()) {
            entries.emplace(std::move(key), std::int64_t{value.toLongLong()});
        } else if (type == QMetaType::fromType<double>()) {
            entries.emplace(std::move(key), value.toDouble());
        } else if (type == QMetaType::fromType<QString>()) {
            entries.emplace(std::move(key), value.toString().toStdU16String());
        } else {
            return false;
        }
    }
    const std::vector<std::uint8_t> bytes = qor::PreferenceFileFormat::encode(entries);
    return device.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

}  // namespace

PreferenceFile::PreferenceFile(QString filePath) : _filePath(std::move(filePath)) {}

QSettings::Format PreferenceFile::format() {
    static const QSettings::Format registered =
        QSettings::registerFormat(QStringLiteral("kop"), readPreferences, writePreferences);
    return registered;
}

QString PreferenceFile::defaultFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("preferences.kop"));
}

QVariant PreferenceFile::read(const QString& key) const {
    QSettings settings(_filePath, format());
    return settings.value(key);
}

bool PreferenceFile::write(const QString& key, const QVariant& value) {
    QSettings settings(_filePath, format());
    const QVariant previous = settings.value(key);
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::NoError) return true;
    // QSettings keeps an unsaved change in its process-wide cache; put the previous value
    // back so that later reads do not see a value that never reached the file.
    if (previous.isValid()) {
        settings.setValue(key, previous);
    } else {
        settings.remove(key);
    }
    return false;
}

}  // namespace app
