#pragma once

#include <QIcon>

namespace app {

// The log player's icons, drawn as vector shapes (the buttons tint them).
class LogPlayerIcons {
public:
    static QIcon skipPrevious();
    static QIcon moveUp();
    static QIcon play();
    static QIcon pause();
    static QIcon moveDown();
    static QIcon skipNext();
    static QIcon openFile();
};

}  // namespace app
