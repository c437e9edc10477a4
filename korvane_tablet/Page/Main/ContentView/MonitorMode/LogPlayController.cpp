/*
 * Builds a row of log player buttons from a table of traits and keeps their enabled state in step
 * with the player. The constructor creates the buttons and stores their behaviours in a second
 * vector under the same index. Each player notification runs refresh(), which asks every behaviour
 * whether it is active and installs or removes the button's press handler. A press goes straight
 * to the player, whose own notification then updates the row.
 */
#include "Page/Main/ContentView/MonitorMode/LogPlayController.h"

#include <QHBoxLayout>

#include <functional>

#include "Button/CustomIconButton.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerIcons.h"
#include "Page/Main/ContentView/MonitorMode/LogPlayerNotifier.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"

namespace app {

namespace log_play_controller_detail {

// The first three fields are used once to build the button; isActive and action are copied into
// _behaviours for later refreshes.
struct ButtonTraits {
    QString key;
    QIcon icon;
    QString tooltip;
    std::function<bool(const LogPlayerNotifier&)> isActive;
    std::function<void(LogPlayerNotifier&)> action;
};

// Order here is the order on screen. The moves that return a coroutine task are started through
// UnhandledError, because a press handler returns nothing and cannot await them. Play is active
// only in the ready state and pause only while playing, so the two are not active together.
std::vector<ButtonTraits> buttonTraits() {
    const auto& texts = LocaleSettings::instance().currentTranslations().monitor().logPlayer().controller();
    const auto loaded = [](const LogPlayerNotifier& p) { return p.isLoaded(); };
    return {
        {LogPlayerKey::toStart(), LogPlayerIcons::skipPrevious(), texts.toStart(), loaded,
         [](LogPlayerNotifier& p) { p.returnToStart(); }},
        {LogPlayerKey::toPreviousOutputChange(), LogPlayerIcons::moveUp(), texts.toPreviousOutputChange(), loaded,
         [](LogPlayerNotifier& p) { UnhandledError::over(nullptr).start(p.jumpToPreviousOutputChange()); }},
        {LogPlayerKey::play(), LogPlayerIcons::play(), texts.play(),
         [](const LogPlayerNotifier& p) { return p.state() == LogPlayerState::ready; },
         [](LogPlayerNotifier& p) { UnhandledError::over(nullptr).start(p.play()); }},
        {LogPlayerKey::pause(), LogPlayerIcons::pause(), texts.pause(),
         [](const LogPlayerNotifier& p) { return p.state() == LogPlayerState::playing; },
         [](LogPlayerNotifier& p) { UnhandledError::over(nullptr).start(p.pause()); }},
        {LogPlayerKey::toOutputChange(), LogPlayerIcons::moveDown(), texts.toOutputChange(), loaded,
         [](LogPlayerNotifier& p) { UnhandledError::over(nullptr).start(p.jumpToNextOutputChange()); }},
        {LogPlayerKey::toLast(), LogPlayerIcons::skipNext(), texts.toLast(), loaded,
         [](LogPlayerNotifier& p) { p.goToEnd(); }},
    };
}

}  // namespace log_play_controller_detail

LogPlayController::LogPlayController(LogPlayerNotifier& player, QWidget* parent) : QWidget(parent), _player(player) {
    setFixedHeight(38);
    // Six buttons of 38 make 228, so at the minimum width the stretches between them shrink to
    // nothing.
    setMinimumWidth(228);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const auto& traits : log_play_controller_detail::buttonTraits()) {
        inputs::CustomIconButtonOptions options;
        options.key = traits.key;
        options.width = 38;
        options.height = 38;
        options.icon = traits.icon;
        options.tooltip = traits.tooltip;
        auto* button = new inputs::CustomIconButton(options, this);
        button->setObjectName(traits.key);
        row->addStretch(1);
        row->addWidget(button);
        _buttons.push_back(button);
        // Must be pushed together with the button: refresh() uses one index for both vectors.
        _behaviours.push_back({traits.isActive, traits.action});
    }
    row->addStretch(1);
    _onPlayer = _player.listen([this] { refresh(); });
    // The buttons are created without a handler, so this first pass is what activates those that
    // fit the player's present state.
    refresh();
}

void LogPlayController::refresh() {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        const bool active = _behaviours[i].isActive(_player);
        // Whether a press handler is set doubles as the record of the last state, so no separate
        // flag is needed.
        const bool wasActive = static_cast<bool>(_buttons[i]->options().onPressed);
        // The player notifies on every played record, and most of those change no button;
        // setOptions() is called only on a real change.
        if (active == wasActive) continue;
        inputs::CustomIconButtonOptions options = _buttons[i]->options();
        LogPlayerNotifier* player = &_player;
        // Copied into the handler together with the player's address, so the handler does not
        // depend on this widget or on the vector.
        const auto action = _behaviours[i].action;
        options.onPressed = active ? std::function<void()>([player, action] { action(*player); }) : nullptr;
        _buttons[i]->setOptions(options);
    }
}

}  // namespace app
