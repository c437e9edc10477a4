#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

namespace app {

// The platform key-value store under the preference items: a QSettings file in a format
// that keeps each value's type (a bool stays a bool, an integer an integer), so that a
// value of another type can be told apart from a missing one. Every read and write opens
// the file afresh; a write is flushed at once.
class PreferenceFile {
public:
    explicit PreferenceFile(QString filePath);

    const QString& filePath() const { return _filePath; }

    // The stored value, or an invalid QVariant when the key holds none.
    QVariant read(const QString& key) const;
    // Stores the value and flushes the file; false when the file could not be written, in
    // which case the previous value stays the one read.
    bool write(const QString& key, const QVariant& value);

    // Where the application keeps its preferences.
    static QString defaultFilePath();
    // The registered type-preserving format.
    static QSettings::Format format();

private:
    QString _filePath;
};

}  // namespace app
