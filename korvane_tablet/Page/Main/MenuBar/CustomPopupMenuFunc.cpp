/*
 * Builds the text shown beside a menu entry for its shortcut. The keys are walked once: modifiers
 * only set flags, so their order in the set does not matter, while the others are collected as
 * met. Control, Shift and S thus give "Ctrl+Shift+S".
 */
#include "Page/Main/MenuBar/CustomPopupMenuFunc.h"

#include <QKeySequence>
#include <QStringList>

namespace app {

namespace CustomPopupMenuFuncDetail {

// Names keys without a printable character; the caller strips blanks and the word "Arrow", so
// "Page Up" ends as "PageUp" and "Arrow Left" as "Left".
QString keyName(int key) {
    switch (key) {
        case Qt::Key_Left: return QStringLiteral("Arrow Left");
        case Qt::Key_Right: return QStringLiteral("Arrow Right");
        case Qt::Key_Up: return QStringLiteral("Arrow Up");
        case Qt::Key_Down: return QStringLiteral("Arrow Down");
        case Qt::Key_PageUp: return QStringLiteral("Page Up");
        case Qt::Key_PageDown: return QStringLiteral("Page Down");
        case Qt::Key_Escape: return QStringLiteral("Escape");
        case Qt::Key_Space: return QStringLiteral("Space");
        default: return QKeySequence(key).toString(QKeySequence::PortableText);
    }
}

}  // namespace CustomPopupMenuFuncDetail

QString CustomPopupMenuFunc::generateKeyLabel(const std::optional<ShortcutKeySet>& keySet) {
    if (!keySet) return QString();
    bool ctrl = false, alt = false, shift = false;
    QStringList others;
    for (int key : keySet->keys()) {
        if (key == Qt::Key_Control) {
            ctrl = true;
        } else if (key == Qt::Key_Alt) {
            alt = true;
        } else if (key == Qt::Key_Shift) {
            // Both bounds are exclusive: space (0x20) would be invisible as a character and takes
            // its name from `keyName` instead.
            shift = true;
        } else if (key > 0x20 && key < 0x7F) {
            others << QString(QChar(key)).toUpper();
        } else {
            QString name = CustomPopupMenuFuncDetail::keyName(key);
            name.remove(QStringLiteral("Key")).remove(QStringLiteral("Arrow")).remove(QLatin1Char(' '));
            others << name;
        }
    }
    QStringList parts;
    if (ctrl) parts << QStringLiteral("Ctrl");
    if (alt) parts << QStringLiteral("Alt");
    if (shift) parts << QStringLiteral("Shift");
    parts << others;
    return parts.join(QLatin1Char('+'));
}

}  // namespace app
