/*
 * Shows the name of the chosen log file beside a browse button. The player holds all the state:
 * its notifications lead to refresh, which reads the path and the conditions for browsing anew.
 * Pressing the button runs the callback given at construction, so choosing and loading happen
 * outside this widget.
 */
#include "Page/Main/ContentView/MonitorMode/LogFileSelector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "Button/CustomIconButton.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerIcons.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

LogFileSelector::LogFileSelector(LogPlayerNotifier& player, std::function<void()> onBrowse, QWidget* parent)
    : QWidget(parent), _player(player), _onBrowse(std::move(onBrowse)) {
    setFixedHeight(38);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);
    const auto& texts = LocaleSettings::instance().currentTranslations().monitor().logPlayer().selector();
    auto* label = new QLabel(texts.label(), this);
    label->setObjectName(LogPlayerKey::selectorLabel());
    row->addWidget(label);

    // The name sits in a scroll area without bars, so a long one does not force the row wider.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    _name = new QLabel(scroll);
    _name->setObjectName(LogPlayerKey::fileName());
    _name->setWordWrap(false);
    _name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(_name);
    row->addWidget(scroll, 1);

    inputs::CustomIconButtonOptions options;
    options.key = LogPlayerKey::browse();
    options.width = 38;
    options.height = 38;
    options.icon = LogPlayerIcons::openFile();
    options.tooltip = texts.tip();
    _browse = new inputs::CustomIconButton(options, this);
    _browse->setObjectName(LogPlayerKey::browse());
    row->addWidget(_browse);

    // Subscribed only after the label and button exist, because refresh uses both; the direct call
    // then fills them for the first time.
    _onPlayer = _player.listen([this] { refresh(); });
    refresh();
}

QString LogFileSelector::fileName(const QString& path) {
    // "/logs/a.qlx" gives "a.qlx"; a path without a slash is returned whole, an empty one stays
    // empty.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

void LogFileSelector::refresh() {
    _name->setText(fileName(_player.logFilePath()));
    _name->setToolTip(_player.logFilePath());
    // Starts from the button's current options, so key, size, icon and tooltip survive and only
    // the handler changes.
    inputs::CustomIconButtonOptions options = _browse->options();
    // LogExtractor clears canSelectFile during a load, so neither a running load nor playback can
    // be interrupted by another choice from here.
    const bool enabled = _player.canSelectFile() && _player.state() != LogPlayerState::playing;
    options.onPressed = enabled ? _onBrowse : std::function<void()>();
    _browse->setOptions(options);
}

}  // namespace app
