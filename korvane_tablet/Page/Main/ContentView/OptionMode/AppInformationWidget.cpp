/*
 * Supplies the rows of the about section: the version label, a small gap, and two links. The
 * manual link checks that the PDF exists and hands it to an opener as a file URL. The licence link
 * fills the fields of a CustomLicensePage from the environment and pushes it on the navigator. The
 * links read the environment when they are clicked, so it must outlive this widget.
 */
#include "Page/Main/ContentView/OptionMode/AppInformationWidget.h"

#include <cstdio>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/CustomLicensePage.h"
#include "Page/Main/ContentView/OptionMode/LicenseTitleBar.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"

namespace app {

namespace {

// Builds an arrow and a flat button in a row without a parent; whoever receives the row must take
// ownership. onClick is called unchecked, so it must not be empty.
QWidget* aboutLink(const QString& key, const QString& text, std::function<void()> onClick) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* arrow = new QLabel(QStringLiteral("\u25B6"), row);
    arrow->setStyleSheet(QStringLiteral("color: #9E9E9E; font-size: 12px;"));
    layout->addWidget(arrow);
    auto* button = new QPushButton(text, row);
    button->setObjectName(key);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #009688; border: none; padding: 8px 6px;"
                                         " font-size: 15px; }"
                                         "QPushButton:hover { background: rgba(0,150,136,20); border-radius: 4px; }"));
    // The lambda owns the callback, and with the row as context the connection ends when the row
    // is destroyed.
    QObject::connect(button, &QPushButton::clicked, row, [onClick = std::move(onClick)] { onClick(); });
    layout->addWidget(button);
    layout->addStretch(1);
    return row;
}

}  // namespace

AppInformationWidget::AppInformationWidget(OptionPageEnvironment& environment, PageNavigator navigator,
                                           QWidget* parent)
    : OptionContainerWidget(environment, parent), _navigator(std::move(navigator)) {
    setObjectName(OptionPageKey::aboutSection());
    // Called here because virtual calls made in the base constructor would not yet reach the
    // title() and createItems() of this class.
    build();
}

QString AppInformationWidget::title() const { return Translations::current().option().about().title(); }

QString AppInformationWidget::versionText(const QString& version) {
    return Translations::current().option().about().items().version() + QStringLiteral(" : ") + version +
           QStringLiteral(" ");
}

QList<QWidget*> AppInformationWidget::createItems() {
    const auto& items = Translations::current().option().about().items();
    // versionText ends in a space and the bracket part begins with one, so version 1.2 and build
    // 45 are separated by two spaces: "1.2  ( 45 )".
    auto* version = new QLabel(versionText(environment().version) + QStringLiteral(" ( ") +
                               environment().buildNumber + QStringLiteral(" )"));
    version->setObjectName(OptionPageKey::version());
    QFont large = version->font();
    large.setPixelSize(16);
    version->setFont(large);
    auto* gap = new QWidget;
    gap->setFixedHeight(10);
    // The pointer lets the lambda read assetFolder and openUrl at the time of the click rather
    // than copies taken now.
    OptionPageEnvironment* env = &environment();
    return {version, gap,
            aboutLink(OptionPageKey::manual(), items.manual(),
                      [env] { showUsersManual(env->assetFolder, env->openUrl); }),
            aboutLink(OptionPageKey::licenses(), items.licenses().button(), [this] { openLicenses(); })};
}

QString AppInformationWidget::manualPath(const QString& assetFolder, AppLocale language) {
    const QString name = language == AppLocale::ja ? QStringLiteral("docs/UserManual_ja.pdf")
                                                   : QStringLiteral("docs/UserManual_en.pdf");
    return QDir(assetFolder).filePath(name);
}

bool AppInformationWidget::showUsersManual(const QString& assetFolder, const UrlOpener& opener) {
    // Made absolute because a file URL built from a relative path would not name a definite file;
    // a relative asset folder is resolved against the working directory.
    const QString path = QFileInfo(manualPath(assetFolder, Translations::currentLocale())).absoluteFilePath();
    const auto fail = [](const QString& reason) {
        // Flushed at once, as stdout may be buffered when it is not a terminal.
        std::printf("Failed to execute command: %s\n", reason.toUtf8().constData());
        std::fflush(stdout);
        return false;
    };
    // Also false for a directory, so the opener is reached only with an existing file.
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("no such file: ") + path);
    const QUrl url = QUrl::fromLocalFile(path);
    // A given opener replaces the desktop service entirely, and its return value alone decides
    // success.
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened) return fail(QStringLiteral("no application opened ") + url.toString());
    return true;
}

void AppInformationWidget::openLicenses() {
    // Without a push function nothing could take the new page, so none is created.
    if (!_navigator.push) return;
    const auto& about = Translations::current().option().about().items().licenses();
    CustomLicensePage::Fields fields;
    fields.applicationName = environment().productName;
    fields.legalese = QStringLiteral("\u00A9 The Korvane Ostrel developers");
    // Unlike the label in the section, this text leaves out the build number.
    fields.versionText = versionText(environment().version);
    fields.applicationIcon = QDir(environment().assetFolder).filePath(QStringLiteral("img/appIcon_ostrel_312.png"));
    fields.customEntries = {{about.bluetoothLicense().title(), about.bluetoothLicense().content()}};
    fields.barColor = LicenseTitleBar::defaultColor();
    fields.assetFolder = environment().assetFolder;
    // The page gets its own copy of the navigator, which it needs for going back and for opening
    // the detail pages.
    _navigator.push(new CustomLicensePage(std::move(fields), _navigator));
}

}  // namespace app
