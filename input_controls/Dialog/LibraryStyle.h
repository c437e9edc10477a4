#pragma once

#include <QColor>
#include <QString>

namespace inputs {

// Colours and measures shared by the library's widgets (teal light theme).
struct LibraryStyle {
    static QColor primary() { return QColor(0xFF009688u); }         // teal
    static QColor primarySoft() { return QColor(0, 0x96, 0x88, 51); }  // primary at 20 %
    static QColor edited() { return QColor(0xFF00BFA5u); }           // teal accent
    static QColor error() { return QColor(0xFFFF5252u); }            // red accent
    static QColor grey() { return QColor(0xFF9E9E9Eu); }
    static QColor grey300() { return QColor(0xFFE0E0E0u); }
    static QColor grey400() { return QColor(0xFFBDBDBDu); }
    static QColor grey800() { return QColor(0xFF424242u); }
    static QColor text() { return QColor(Qt::black); }
    static QColor surface() { return QColor(Qt::white); }

    // A flat text button of a dialog's action row.
    static QString textButtonSheet() {
        return QStringLiteral(
            "QPushButton { border: none; border-radius: 4px; padding: 8px 12px; min-width: 40px;"
            " color: #009688; background: transparent; font-weight: 600; }"
            "QPushButton:hover { background: rgba(0,150,136,20); }"
            "QPushButton:pressed { background: rgba(0,150,136,50); }"
            "QPushButton:focus { background: rgba(0,150,136,28); }"
            "QPushButton:disabled { color: #BDBDBD; background: transparent; }");
    }
};

}  // namespace inputs
