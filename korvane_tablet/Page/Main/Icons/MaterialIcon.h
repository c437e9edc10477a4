#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace app {

// Icons drawn from glyphs of the Material Design icon font, so they stay crisp at
// every scale. The font is the system's ("Material Icons", Debian package
// fonts-material-design-icons-iconfont); it is loaded once at first use.
class MaterialIcon {
public:
    // Code points of the glyphs the program uses.
    enum Glyph : char16_t {
        noteAdd = 0xE89C,
        folderOpen = 0xE2C8,
        login = 0xEA77,
        save = 0xE161,
        saveAs = 0xEB60,
        undo = 0xE166,
        redo = 0xE15A,
        contentCopy = 0xE14D,
        contentCut = 0xE14E,
        contentPaste = 0xE14F,
        deleteGlyph = 0xE872,
        replay = 0xE042,
        rotateRight = 0xE41A,
        check = 0xE5CA,
        link = 0xE157,
        linkOff = 0xE16F,
        info = 0xE88E,
        restart = 0xF053,
        download = 0xF090,
        upload = 0xF09B,
        selectAll = 0xE162,
        deselect = 0xEBB6,
    };

    // The glyph as an icon in `color`; an empty icon when the font is not installed.
    static QIcon icon(char16_t glyph, const QColor& color = QColor(0x21, 0x21, 0x21));
    // A transparent icon that keeps the space of one.
    static QIcon blank();
    // The icon font at `pixelSize`; its family is empty when the font is not installed.
    static QFont font(int pixelSize);
    static bool isAvailable();

    // The icon of a Material icon name ("info", "wifi_off"), found through the font's
    // ligature of the name and drawn as a vector at every size asked for; `mirrored`
    // draws it flipped left to right. An unknown name gives an empty icon. The icon is
    // black; buttons tint it themselves.
    static QIcon icon(const QString& name, bool mirrored = false);
    // True when the font is loaded and holds a single glyph for the name.
    static bool hasGlyph(const QString& name);
};

}  // namespace app
