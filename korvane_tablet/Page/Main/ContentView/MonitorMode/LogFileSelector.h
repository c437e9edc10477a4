#pragma once

#include <QWidget>

#include <functional>

#include "Common/Subscription.h"

class QLabel;
class QScrollArea;

namespace inputs {
class CustomIconButton;
}

namespace app {

class LogPlayerNotifier;

// "Log File: ", the loaded file's name and the browse button.
class LogFileSelector : public QWidget {
public:
    LogFileSelector(LogPlayerNotifier& player, std::function<void()> onBrowse, QWidget* parent = nullptr);

    // The part of the path after its last "/" (the whole text without one).
    static QString fileName(const QString& path);

    QLabel* nameLabel() const { return _name; }
    inputs::CustomIconButton* browseButton() const { return _browse; }

private:
    void refresh();

    LogPlayerNotifier& _player;
    std::function<void()> _onBrowse;
    QLabel* _name;
    inputs::CustomIconButton* _browse;
    qor::Subscription _onPlayer;
};

}  // namespace app
