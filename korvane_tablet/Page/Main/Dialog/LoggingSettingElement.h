#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>
#include <QString>

#include "Page/Main/Dialog/MirrorInputLogic.h"
#include "SettingItem/Model/SelectItemRecord.h"
#include "SettingItem/Model/SettingValueType.h"

class QLineEdit;
class QValidator;
class QWidget;

namespace inputs {
class SaveDestination;
class SettingItemWidget;
}  // namespace inputs

namespace app {

class ToggleSwitch;

// The rows of the logging settings, built alike by the logging settings dialog and the
// options page. Each builder names its row `<screen>.<row>` with the given screen key.
class LoggingSettingElement {
public:
    using Chooser = std::function<QCoro::Task<QString>()>;

    static constexpr int kMaxPrefixLength = 50;

    // Letters A-Z and a-z, digits, '.', '_' and '-', at most 50 of them.
    static QValidator* prefixValidator(QObject* parent);
    // The characters the identification label accepts.
    static bool isPrefixCharacter(QChar c);
    // 10 and 60 minutes, and -1 for no splitting.
    static std::vector<inputs::SelectItemRecord<inputs::SettingInt>> splitMinutesItems();

    // "Save destination : <folder> [folder button]".
    static inputs::SaveDestination* saveDestination(const QString& screen, const QString& folder,
                                                    std::function<void(const QString&)> onChanged, Chooser chooser,
                                                    QWidget* parent = nullptr);
    // "Identification label: [text]": the field (`<screen>.filePrefix`) is reached with
    // findChild<QLineEdit*>; onFocusIn runs whenever it gains the focus.
    static QWidget* filePrefix(const QString& screen, const QString& text, std::function<void(const QString&)> onEdited,
                               std::function<void()> onFocusIn, int fieldWidth, QWidget* parent = nullptr);
    // "Interval to split output : [dropdown 120 wide]".
    static inputs::SettingItemWidget* splitMinutes(const QString& screen,
                                                   std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> logic,
                                                   QWidget* parent = nullptr);
    // "Max logging time : [1..60] minutes".
    static inputs::SettingItemWidget* maxLoggingTime(const QString& screen,
                                                     std::shared_ptr<MirrorInputLogic<inputs::SettingInt>> logic,
                                                     QWidget* parent = nullptr);
    // The model the maximum-time row is built with (for its logic).
    static std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> maxLoggingTimeModel();
    static std::shared_ptr<const inputs::SettingItemModel<inputs::SettingInt>> splitMinutesModel();
    // "Unlock the limit on the max logging time: [switch]"; the switch is
    // `<screen>.ignoreMaxLoggingTime`.
    static QWidget* ignoreMaxLoggingTime(const QString& screen, bool value, std::function<void(bool)> onToggled,
                                         QWidget* parent = nullptr);

    LoggingSettingElement() = delete;
};

}  // namespace app
