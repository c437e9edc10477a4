/*
 * Builds a complete page once, in the constructor, from the texts it is given. The title bar
 * carries the joined package names, the number of texts and the way back through the navigator.
 * Below it, a scroll area lists the paragraphs of each text in the order received, styled by their
 * indent. Nothing is kept in members; Qt's parent ownership holds the widgets.
 */
#include "Page/Main/ContentView/OptionMode/LicenseDetailPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/LicenseTitleBar.h"

namespace app {

LicenseDetailPage::LicenseDetailPage(QStringList packageNames, QList<QList<LicenseParagraph>> licenseTexts,
                                     QColor barColor, PageNavigator navigator, QWidget* parent)
    : QWidget(parent) {
    setObjectName(OptionPageKey::licenseDetail());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new LicenseTitleBar(packageNames.join(QStringLiteral(", ")), barColor, navigator.pop, this);
    // Counts licence texts, not packages or paragraphs: three texts give " (3licenses)" after the
    // title.
    auto* count = new QLabel(QStringLiteral(" (") + countText(licenseTexts.size()) + QStringLiteral(")"), bar);
    count->setObjectName(QStringLiteral("licenseCount"));
    count->setStyleSheet(QStringLiteral("color: white;"));
    QFont small = count->font();
    small.setPointSize(14);
    count->setFont(small);
    // Bottom alignment matches that of the title label, which lines up the smaller count with it.
    bar->titleRow()->addWidget(count, 0, Qt::AlignBottom);
    column->addWidget(bar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the width of the viewport, so that the wrapped labels reflow when the
    // page is resized.
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    auto* list = new QVBoxLayout(body);
    list->setContentsMargins(16, 0, 16, 16);
    list->setSpacing(0);
    // A divider precedes every text, the first included, so a text without paragraphs still shows
    // as a line.
    for (const auto& text : licenseTexts) {
        auto* divider = new QFrame(body);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
        list->addSpacing(8);
        list->addWidget(divider);
        for (const LicenseParagraph& paragraph : text) {
            auto* label = new QLabel(paragraph.text, body);
            label->setWordWrap(true);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Any negative indent counts as a heading, with double the space above that a normal
            // paragraph gets.
            if (paragraph.indent < 0) {
                QFont bold = label->font();
                bold.setBold(true);
                label->setFont(bold);
                label->setAlignment(Qt::AlignHCenter);
                list->addSpacing(16);
                list->addWidget(label);
            } else {
                // Each indent level moves the text 16 pixels to the right: level 0 starts at the
                // body's margin, level 2 is 32 pixels further in.
                label->setContentsMargins(16 * paragraph.indent, 0, 0, 0);
                list->addSpacing(8);
                list->addWidget(label);
            }
        }
    }
    // Takes up the spare height, so short texts stay at the top instead of being spread out.
    list->addStretch(1);
    // The scroll area takes ownership of the body, which was created without a parent.
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

// Only exactly 1 takes the singular; 0 gives "0licenses".
QString LicenseDetailPage::countText(qsizetype count) {
    if (count == 1) return QStringLiteral("1license");
    return QString::number(count) + QStringLiteral("licenses");
}

}  // namespace app
