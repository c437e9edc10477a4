/*
 * Keeps at most one named translator for Qt's base texts on the application object and swaps it
 * when the language changes. The lookup by name is the only link to it: use(), installed() and the
 * removal all find it that way, so no pointer is kept here. A new file is loaded first, and the
 * old translator is removed after that, whether the load worked or not.
 */
#include "i18n/QtTextsTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>

namespace app {

namespace {

// The one translator, a child of the application object, found by its name: it outlives this
// library's statics and is never installed twice.
const QString kTranslatorName = QStringLiteral("app.qtTextsTranslation");

QTranslator* installedTranslator() {
    QCoreApplication* application = QCoreApplication::instance();
    return application ? application->findChild<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly) : nullptr;
}

void removeInstalled() {
    if (QTranslator* old = installedTranslator()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
}

}  // namespace

bool QtTextsTranslation::use(AppLocale locale) {
    return use(locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool QtTextsTranslation::use(AppLocale locale, const QString& folder) {
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is nothing to own the translator or to install it on.
    if (!application) return false;
    if (locale == AppLocale::en) {
        removeInstalled();
        return true;
    }
    // For Japanese this gives "qtbase_ja", and with the suffix below "qtbase_ja.qm".
    const QString base = QStringLiteral("qtbase_") + Translations::localeCode(locale);
    const QString path = QDir(folder).filePath(base + QStringLiteral(".qm"));
    // filePath() is the file the translator was loaded from, so asking again for the same language
    // and folder keeps the installed one.
    if (const QTranslator* current = installedTranslator(); current && current->filePath() == path) return true;
    auto* translator = new QTranslator(application);
    if (!translator->load(path)) {
        delete translator;
        // The earlier translator goes on failure too, so that what remains is Qt's built-in
        // English, as the message says.
        removeInstalled();
        std::printf("Qt's own texts stay English: %s could not be loaded.\n", qPrintable(QDir::toNativeSeparators(path)));
        std::fflush(stdout);
        return false;
    }
    // Must come before the new translator gets its name: the new one is already a child of the
    // application, and the lookup by name could otherwise find and delete it.
    removeInstalled();
    translator->setObjectName(kTranslatorName);
    QCoreApplication::installTranslator(translator);
    return true;
}

QString QtTextsTranslation::installed() {
    const QTranslator* translator = installedTranslator();
    return translator ? QFileInfo(translator->filePath()).fileName() : QString();
}

}  // namespace app
