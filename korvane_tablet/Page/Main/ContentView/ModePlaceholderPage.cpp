/*
 * Lays out a title label above an empty framed panel, with the title text and the object names all
 * derived from the view mode given to the constructor.
 */
#include "Page/Main/ContentView/ModePlaceholderPage.h"

#include <QFrame>
#include <QVBoxLayout>

#include "Page/Main/ContentView/ContentViewKey.h"
#include "Page/Main/ViewModeExtension.h"

namespace app {

ModePlaceholderPage::ModePlaceholderPage(ViewMode mode, QWidget* parent) : QWidget(parent) {
    setObjectName(ContentViewKey::page(mode));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 16);
    layout->setSpacing(12);

    _title = new QLabel(ViewModeExtension::name(mode), this);
    _title->setObjectName(ContentViewKey::pageTitle(mode));
    QFont font = _title->font();
    // Scales the inherited size, so a 10 point font becomes 14.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setWeight(QFont::Medium);
    _title->setFont(font);
    layout->addWidget(_title);

    auto* panel = new QFrame(this);
    panel->setObjectName(ContentViewKey::pagePanel(mode));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    // The stretch factor gives the panel all the height the title leaves.
    layout->addWidget(panel, 1);
}

}  // namespace app
