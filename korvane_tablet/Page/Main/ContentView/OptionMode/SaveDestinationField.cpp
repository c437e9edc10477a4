/*
 * Shows the stored log folder and, once known, the free space for it. rebuild() reads the folder,
 * showFolder() displays it and then asks for the free space, so one load is two asynchronous
 * steps. Both carry the generation number taken at rebuild(), and a result whose number is no
 * longer current is dropped. A newly chosen folder is written to the store, and the item's update
 * flag starts the next load.
 */
#include "Page/Main/ContentView/OptionMode/SaveDestinationField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "Dialog/Element/SaveDestination.h"
#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

struct SaveDestinationFieldLoad {
    static QCoro::Task<> folder(QPointer<SaveDestinationField> self, OptionPageEnvironment* environment,
                                int generation) {
        const QString folder = co_await environment->preferences->qlxFolderPath().getValue();
        if (!self) co_return;
        // The field is the timer's context, so the callback does not run once the field is gone.
        // The number is compared only when it runs: if a second rebuild() has raised it from 1 to
        // 2, the folder read for 1 is discarded.
        QTimer::singleShot(0, self.data(), [self, folder, generation] {
            if (self->_generation == generation) self->showFolder(folder);
        });
    }
    static QCoro::Task<> freeSpace(QPointer<SaveDestinationField> self, OptionPageEnvironment* environment,
                                   QString folder, int generation) {
        // With no folder or no free-space operation the label simply stays hidden, as showFolder()
        // left it.
        if (folder.isEmpty() || !environment->freeSpaceMiB) co_return;
        const qint64 mebibytes = co_await environment->freeSpaceMiB(folder);
        // Much can change during the query: the field may be gone, a newer load may have begun, or
        // the space may be unknown, reported as a negative number. In each case the label is left
        // alone.
        if (!self || self->_generation != generation || mebibytes < 0) co_return;
        self->_freeSpace->setText(
            Translations::current().option().logging().freeSpace(SaveDestinationField::formatMiB(mebibytes)));
        self->_freeSpace->setVisible(true);
    }
};

SaveDestinationField::SaveDestinationField(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    LocalDatabaseProvider* preferences = environment.preferences;
    _row = LoggingSettingElement::saveDestination(
        OptionPageKey::screen(), QString(),
        [preferences](const QString& folder) {
            // Only the store is captured, so a write already started does not depend on this
            // field.
            UnhandledError::over(nullptr).start(preferences->qlxFolderPath().setValue(folder));
        },
        environment.selectDirectory, this);
    _row->setMinimumWidth(480);
    _row->setStyleSheet(QStringLiteral("QLabel, QLineEdit { font-size: 15px; }"));
    layout->addWidget(_row);
    _freeSpace = OptionText::label(QString(), this);
    _freeSpace->setObjectName(OptionPageKey::freeSpace());
    _freeSpace->setStyleSheet(OptionText::grey());
    // Hidden until a number has arrived, so the row never shows an empty label.
    _freeSpace->setVisible(false);
    layout->addWidget(_freeSpace);
    layout->addStretch(1);
    setFixedHeight(48);
    _subscription = preferences->qlxFolderPath().updateFlag().listen([this] { rebuild(); });
    rebuild();
}

void SaveDestinationField::rebuild() {
    // Raising the number first makes results of earlier loads stale, both folder reads and
    // free-space queries.
    UnhandledError::over(this).start(SaveDestinationFieldLoad::folder(this, &_environment, ++_generation));
}

void SaveDestinationField::showFolder(const QString& folder) {
    _row->setPath(folder);
    // The old figure is hidden at once, since it would otherwise stand beside the new folder until
    // the query ends. The current number is passed on, not raised, because this is the second half
    // of the same load.
    _freeSpace->setVisible(false);
    UnhandledError::over(this).start(SaveDestinationFieldLoad::freeSpace(this, &_environment, folder, _generation));
}

QString SaveDestinationField::formatMiB(qint64 mebibytes) {
    // Dividing as double keeps the fraction: 1536 gives "1.5 GB" and 1024 gives "1.0 GB", while
    // 1023 falls through to "1023 MB".
    if (mebibytes >= 1024) return QString::number(static_cast<double>(mebibytes) / 1024.0, 'f', 1) + QStringLiteral(" GB");
    return QString::number(mebibytes) + QStringLiteral(" MB");
}

}  // namespace app
