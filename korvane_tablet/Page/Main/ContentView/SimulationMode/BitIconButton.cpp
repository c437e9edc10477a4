/*
 * Builds a flat square button with a centred icon for one bit, numbered on request.
 */
#include "Page/Main/ContentView/SimulationMode/BitIconButton.h"

#include <QGridLayout>

#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"

namespace app {

BitIconButton::BitIconButton(int bit, bool showNumber, QWidget* parent) : QPushButton(parent), _bit(bit) {
    setFlat(true);
    setFixedSize(buttonSize, buttonSize);
    // Tab reaches the button, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _icon = new BorderedNumberIcon(buttonSize * 0.8, this);
    if (showNumber) _icon->setNumber(bit);
    // Lets clicks on the icon reach the button beneath.
    _icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(_icon, 0, 0, Qt::AlignCenter);
}

}  // namespace app
