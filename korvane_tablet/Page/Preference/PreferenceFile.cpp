#include "Page/Preference/PreferenceFile.h"

#include <QDataStream>
#include <QDir>
#include <QIODevice>
#include <QStandardPaths>

namespace app {

namespace {

constexpr quint32 fileMagic = 0x4B4F5046;  // "KOPF"
constexpr quint32 fileVersion = 1;

bool readPreferences(QIODevice& device, QSettings::SettingsMap& map) {
    if (device.size() == 0) return true;  // a fresh, empty file
    QDataStream in(&device);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint32 version = 0;
    in >> magic >> version;
    if (magic != fileMagic || version != fileVersion) return false;
    QSettings::SettingsMap stored;
    in >> stored;
    if (in.status() != QDataStream::Ok) return false;
    map = stored;
    return true;
}

bool writePreferences(QIODevice& device, const QSettings::SettingsMap& map) {
    QDataStream out(&device);
    out.setVersion(QDataStream::Qt_6_4);
    out << fileMagic << fileVersion << map;
    return out.status() == QDataStream::Ok;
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
