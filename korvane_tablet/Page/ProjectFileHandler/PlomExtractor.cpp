/*
 * Runs one Open or Import from the file dialog to parsed contents and stops with false at the
 * first step that fails. The order is dialog, suffix check, existence check, host read, parse.
 * Once a path is chosen, the contents of the previous read and the target's latest scan are
 * dropped before the path is checked, so a failed attempt leaves nothing of an earlier file in
 * contents(). Only an Open whose file was parsed passes its path to the notifier.
 */
#include "Page/ProjectFileHandler/PlomExtractor.h"

#include <QFileInfo>

#include <cstdio>
#include <string>
#include <vector>

#include "Dialog/MessageDialog.h"
#include "File/Plom/PlomParser.h"
#include "Hardware/HardwareAccessor.h"
#include "Page/Keys/LogExtractorKey.h"
#include "Page/ProjectFileHandler/IProjectFileTarget.h"
#include "Page/ProjectFileHandler/PlomNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

QCoro::Task<bool> PlomExtractor::perform(PlomNotifier& notifier, bool isImport) {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    const QString title = isImport ? texts.common().menuBar().file().import().dialogTitle()
                                   : texts.common().menuBar().file().open().dialogTitle();
    // Trimming makes a path of blanks count as no choice.
    const QString chosen = (co_await _hardware.selectFile(QStringLiteral("plom"), title)).trimmed();
    if (chosen.isEmpty()) {
        std::printf("User didn't select any files.\n");
        std::fflush(stdout);
        co_return false;
    }
    // Comes after the empty check, so leaving the dialog without a choice keeps the earlier
    // contents and scan.
    _contents.reset();
    _target.clearLatestScan();

    const QString failedText = isImport ? texts.message().project().read().import().failed()
                                        : texts.message().project().read().failed();
    const QString failedKey = LogExtractorKey().invalidContnt().value();
    // Only a project file is read: a file of another kind is never taken for one.
    if (!chosen.endsWith(QStringLiteral(".plom"))) {
        // The suffix match is case-sensitive, so "a.PLOM" ends here too;
        // PlomNotifier::setPlomFilePath compares in the same way.
        co_await showError(failedText, failedKey);
        co_return false;
    }
    if (!QFileInfo::exists(chosen)) {
        co_await showError(texts.message().fileError().fileNotExists(), std::nullopt);
        co_return false;
    }
    const QStringList read = co_await _hardware.simpleRead(chosen);
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(read.size()));
    for (const QString& line : read) lines.push_back(line.toStdString());

    std::optional<qor::PlomContents> contents;
    switch (qor::PlomParser::read(lines, contents)) {
    case qor::PlomReadResult::successToRead:
        _contents = std::move(contents);
        if (!isImport) notifier.setPlomFilePath(chosen);
        co_return true;
    case qor::PlomReadResult::checksumError:
        co_await showError(texts.message().project().read().invalid(), std::nullopt);
        co_return false;
    // Results other than success and a checksum error share the general message, which differs for
    // Open and Import, and carry the log key.
    default:
        co_await showError(failedText, failedKey);
        co_return false;
    }
}

QCoro::Task<> PlomExtractor::showError(QString line, std::optional<QString> key) {
    inputs::MessageDialog messages(_context);
    QStringList lines;
    lines.append(std::move(line));
    co_await messages.showError(std::move(lines), std::move(key));
}

}  // namespace app
