#pragma once

#include <QChar>
#include <QColor>
#include <QIcon>

namespace app {

// Icons of the reference page drawn from the Material Design icon font, crisp at every scale;
// grey when disabled.
class ReferenceIcons {
public:
    static constexpr char16_t hand = 0xe925;        // pan_tool
    static constexpr char16_t line = 0xe922;        // timeline
    static constexpr char16_t remove = 0xe872;      // delete
    static constexpr char16_t add = 0xe147;         // add_circle
    static constexpr char16_t doNotDisturb = 0xe612;

    static QIcon glyph(char16_t code, const QColor& color = QColor(0xFF424242u));
};

}  // namespace app
