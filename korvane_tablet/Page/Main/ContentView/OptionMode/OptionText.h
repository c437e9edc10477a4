/*
 * Supplies the common look of row texts: labels with a 15-pixel font and a grey colour as a style
 * sheet.
 */
#pragma once

#include <QLabel>
#include <QString>

namespace app {

// Row texts of the options page.
struct OptionText {
    static QLabel* label(const QString& text, QWidget* parent = nullptr) {
        auto* label = new QLabel(text, parent);
        QFont font = label->font();
        font.setPixelSize(15);
        label->setFont(font);
        return label;
    }
    static QString grey() { return QStringLiteral("color: #9E9E9E;"); }

    OptionText() = delete;
};

}  // namespace app
