/*
 * Stacks a title bar and a word-wrapped text label; the entry is read only during construction.
 */
#include "Page/Main/ContentView/OptionMode/CustomLicenseDetailPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/LicenseTitleBar.h"

namespace app {

CustomLicenseDetailPage::CustomLicenseDetailPage(const CustomLicenseEntry& entry, QColor barColor,
                                                 PageNavigator navigator, QWidget* parent)
    : QWidget(parent) {
    setObjectName(OptionPageKey::licenseDetail());
    // A plain child widget is transparent by default, so without this a page beneath could show
    // through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new LicenseTitleBar(entry.title, barColor, navigator.pop, this));
    auto* content = new QLabel(entry.content, this);
    content->setObjectName(QStringLiteral("licenseContent"));
    content->setWordWrap(true);
    content->setContentsMargins(16, 16, 16, 16);
    QFont font = content->font();
    font.setPixelSize(14);
    content->setFont(font);
    column->addWidget(content);
    // The stretch takes the spare height, which keeps a short text directly below the bar.
    column->addStretch(1);
}

}  // namespace app
