/*
 * Turns a set of fields into a styled push button whose look is fixed at construction and whose
 * click runs the stored action.
 */
#include "Page/Main/ActionBar/ActionBarButton.h"

#include <algorithm>

#include "Dialog/LibraryStyle.h"

namespace app {

ActionBarButton::ActionBarButton(Fields fields, QWidget* parent) : QPushButton(parent), _fields(std::move(fields)) {
    if (_fields.key) setObjectName(*_fields.key);
    setText(_fields.text);
    // An explicit hide here makes isHidden() true even before the parent is shown, and the bar's
    // rebuild depends on that.
    setVisible(_fields.visible);
    setEnabled(static_cast<bool>(_fields.action));
    const QString background = _fields.highPriority ? inputs::LibraryStyle::primary().name() : QStringLiteral("#9E9E9E");
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-weight: 400; border: none;"
                                 " border-radius: 4px; padding: 0 16px; }"
                                 "QPushButton:pressed { background: %2; }"
                                 "QPushButton:disabled { background: #BDBDBD; }")
                      .arg(background, QColor(background).darker(120).name()));
    connect(this, &QPushButton::clicked, this, [this] {
        if (_fields.action) _fields.action();
    });
}

// A row height of 38 gives a button 28 pixels high.
void ActionBarButton::fitToRow(int rowHeight) { setFixedHeight(std::max(0, rowHeight - 10)); }

}  // namespace app
