#pragma once

#include <QFont>
#include <QIcon>
#include <QString>

namespace app {

// Icons drawn from the Material Design icon font by their icon names. The glyph is
// found through the font's ligature of the name and drawn as a vector at every size
// asked for, so icons stay sharp at any scale. Buttons tint the result themselves.
class MaterialIcon {
public:
    MaterialIcon() = delete;

    // The icon of a Material icon name ("info", "wifi_off"); `mirrored` draws it
    // flipped left to right. An unknown name gives an empty icon.
    static QIcon icon(const QString& name, bool mirrored = false);
    // True when the font is loaded and holds a single glyph for the name.
    static bool hasGlyph(const QString& name);
    // The icon font at the given pixel size (the family is empty when the font is missing).
    static QFont font(int pixelSize);
};

}  // namespace app
