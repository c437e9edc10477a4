/*
 * Supplies the shared button look as style sheet text, with the size rules set on the button
 * itself, and takes the focus colour from the settings library's style.
 */
#include "Page/Main/WidgetStyle.h"

#include <QPushButton>

#include "Dialog/LibraryStyle.h"

namespace app {

QString WidgetStyle::outlineButton() {
    return QStringLiteral(
        "QPushButton { background: #E0E0E0; color: black; font-weight: 400; padding: 8px 0px; min-height: 16px;"
        " border: none; border-radius: 4px; border-bottom: 1px solid #BDBDBD; }"
        "QPushButton:hover { background: #D6D6D6; }"
        "QPushButton:pressed { background: #C8C8C8; }"
        "QPushButton:disabled { color: #9E9E9E; }");
}

void WidgetStyle::applyOutlineButton(QPushButton* button) {
    button->setStyleSheet(outlineButton());
    button->setMinimumHeight(32);
    // Expanding lets the button take the spare width of its row, while Fixed holds its height at
    // the size hint.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor WidgetStyle::focusColor() { return inputs::LibraryStyle::primary(); }

}  // namespace app
