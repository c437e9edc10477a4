/*
 * Shows a progress indicator first and replaces it with the licence list on a later turn of the
 * event loop. The deferred step reads the licence entries from the asset folder, groups them by
 * package and passes the result to showLicenses, which builds the rows and switches the stack.
 * Custom entries and packages open different detail pages, both through the navigator's push
 * function. The rows hold copies of what their pages need.
 */
#include "Page/Main/ContentView/OptionMode/CustomLicensePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "Dialog/Extension/CircularProgressIndicator.h"
#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/CustomLicenseDetailPage.h"
#include "Page/Main/ContentView/OptionMode/LicenseDetailPage.h"
#include "Page/Main/ContentView/OptionMode/LicenseTitleBar.h"
#include "app/Translations.h"

namespace app {

namespace {

QFrame* licenseDivider(QWidget* parent) {
    auto* divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    return divider;
}

QPushButton* licenseRow(const QString& key, const QString& text, QWidget* parent) {
    auto* row = new QPushButton(text, parent);
    row->setObjectName(key);
    row->setCursor(Qt::PointingHandCursor);
    row->setFlat(true);
    row->setMinimumHeight(48);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 0 16px; border: none;"
                                      " font-size: 15px; }"
                                      "QPushButton:hover { background: #F5F5F5; }"));
    return row;
}

}  // namespace

CustomLicensePage::CustomLicensePage(Fields fields, PageNavigator navigator, QWidget* parent)
    : QWidget(parent), _fields(std::move(fields)), _navigator(std::move(navigator)) {
    setObjectName(OptionPageKey::licensePage());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar takes its values from the members, because the constructor parameters have already
    // been moved from.
    column->addWidget(new LicenseTitleBar(Translations::current().option().about().items().licenses().header(),
                                          _fields.barColor, _navigator.pop, this));
    auto* body = new QWidget(this);
    _stack = new QStackedLayout(body);
    auto* waiting = new QWidget(body);
    auto* centre = new QVBoxLayout(waiting);
    centre->addWidget(new inputs::CircularProgressIndicator(waiting), 0, Qt::AlignCenter);
    // The first widget added to a stacked layout becomes the current one, so the indicator is
    // visible without a further call.
    _stack->addWidget(waiting);
    column->addWidget(body, 1);

    QPointer<CustomLicensePage> self(this);
    const QString assetFolder = _fields.assetFolder;
    // A zero timer fires only after control returns to the event loop, so the constructor finishes
    // before the loading starts. The loading itself runs on the GUI thread and holds it until the
    // list is built. With the page as context, the timer is dropped if the page is destroyed
    // first.
    QTimer::singleShot(0, this, [self, assetFolder] {
        if (self) self->showLicenses(LicenseRegistry::group(LicenseRegistry::entries(assetFolder)));
    });
}

// Builds the block at the top of the list, with the icon on the left and the name, legalese and
// version on the right. It is called from showLicenses, so the block scrolls with the rows.
QWidget* CustomLicensePage::header(QWidget* parent) const {
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    auto* icon = new QLabel(header);
    icon->setFixedSize(64, 64);
    QPixmap image(_fields.applicationIcon);
    // An image that cannot be read leaves the label empty, but its fixed size still holds the
    // place. The aspect ratio is kept, so an image of 200 by 100 is drawn as 64 by 32.
    if (!image.isNull()) icon->setPixmap(image.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new QLabel(_fields.applicationName, header);
    QFont headline = name->font();
    headline.setPixelSize(24);
    name->setFont(headline);
    texts->addWidget(name);
    auto* legalese = new QLabel(_fields.legalese, header);
    legalese->setStyleSheet(QStringLiteral("color: #616161;"));
    texts->addWidget(legalese);
    texts->addSpacing(8);
    auto* version = new QLabel(_fields.versionText, header);
    version->setObjectName(QStringLiteral("licenseVersion"));
    texts->addWidget(version);
    row->addLayout(texts);
    row->addStretch(1);
    return header;
}

// Builds the whole list off screen and shows it in one step at the end. An empty map is allowed
// and leaves just the header and the custom entries.
void CustomLicensePage::showLicenses(LicenseRegistry::LicenseMap licenses) {
    // Stored before the rows are made, since the loop below runs over the member.
    _licenses = std::move(licenses);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(OptionPageKey::licenseList());
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(0);
    column->addWidget(header(list));
    column->addWidget(licenseDivider(list));
    // Local copies for the click handlers, which hand them on to the detail pages.
    const QColor bar = _fields.barColor;
    const PageNavigator navigator = _navigator;
    int index = 0;
    for (const CustomLicenseEntry& entry : _fields.customEntries) {
        // Numbered from 0 in the order of the entries, so the first key is "licensePage.custom.0"
        // and equal titles still get different keys.
        auto* row = licenseRow(QStringLiteral("licensePage.custom.%1").arg(index++), entry.title, list);
        connect(row, &QPushButton::clicked, this, [entry, bar, navigator] {
            if (navigator.push) navigator.push(new CustomLicenseDetailPage(entry, bar, navigator));
        });
        column->addWidget(row);
    }
    // Skipped without custom entries, as two dividers would otherwise lie directly on each other.
    if (!_fields.customEntries.empty()) column->addWidget(licenseDivider(list));
    for (const auto& [package, texts] : _licenses) {
        auto* row = licenseRow(QStringLiteral("licensePage.package.") + package, package, list);
        // Named copies are needed because a C++17 lambda cannot capture structured bindings.
        const QString name = package;
        const QList<QList<LicenseParagraph>> licenseTexts = texts;
        connect(row, &QPushButton::clicked, this, [name, licenseTexts, bar, navigator] {
            if (navigator.push) navigator.push(new LicenseDetailPage({name}, licenseTexts, bar, navigator));
        });
        column->addWidget(row);
    }
    column->addStretch(1);
    scroll->setWidget(list);
    // Adding a widget does not change the current one, so the switch must follow; the indicator
    // stays in the stack, hidden.
    _stack->addWidget(scroll);
    _stack->setCurrentWidget(scroll);
    // Set last, so a true isLoaded() means that licenses() is filled and the list is the current
    // page.
    _loaded = true;
}

}  // namespace app
