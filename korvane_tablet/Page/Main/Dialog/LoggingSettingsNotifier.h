/*
 * Keeps the values edited in the logging settings dialog as observables, with getters reading them
 * and setters publishing new ones. The folder path and the ignore flag can also be listened to, so
 * widgets can follow them; the other values are only read on demand. Until a caller sets something
 * else, the defaults at the end of the class apply.
 */
#pragma once

#include <QString>

#include "Common/ObservableValue.h"

namespace app {

// The editable state of one showing of the logging settings dialog. Every setter
// stores and notifies.
class LoggingSettingsNotifier {
public:
    const QString& folderPath() const { return _folderPath.value(); }
    const QString& filePrefix() const { return _filePrefix.value(); }
    qint64 maxLoggingTime() const { return _maxLoggingTime.value(); }
    bool isIgnoreMaxTime() const { return _isIgnoreMaxTime.value(); }
    qint64 splitMinutes() const { return _splitMinutes.value(); }
    // The lifting notice was offered during this showing.
    bool noticeShown() const { return _noticeShown.value(); }

    void setFolderPath(QString value) { _folderPath.publish(std::move(value)); }
    void setFilePrefix(QString value) { _filePrefix.publish(std::move(value)); }
    void setMaxLoggingTime(qint64 value) { _maxLoggingTime.publish(value); }
    void setIgnoreMaxTime(bool value) { _isIgnoreMaxTime.publish(value); }
    void setSplitMinutes(qint64 value) { _splitMinutes.publish(value); }
    void setNoticeShown(bool value) { _noticeShown.publish(value); }

    // The listener gets no argument and reads the new value through folderPath(). Keep the
    // returned Subscription for as long as the listener is wanted.
    [[nodiscard]] qor::Subscription listenFolderPath(std::function<void()> f) { return _folderPath.listen(std::move(f)); }
    [[nodiscard]] qor::Subscription listenIgnoreMaxTime(std::function<void()> f) {
        return _isIgnoreMaxTime.listen(std::move(f));
    }

private:
    qor::ObservableValue<QString> _folderPath{QString()};
    qor::ObservableValue<QString> _filePrefix{QString()};
    qor::ObservableValue<qint64> _maxLoggingTime{60};
    qor::ObservableValue<bool> _isIgnoreMaxTime{false};
    qor::ObservableValue<qint64> _splitMinutes{10};
    qor::ObservableValue<bool> _noticeShown{false};
};

}  // namespace app
