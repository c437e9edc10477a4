#pragma once

#include <QPointer>
#include <QWidget>

#include "Common/Subscription.h"

class QLabel;

namespace inputs {
class SaveDestination;
}

namespace app {

struct OptionPageEnvironment;

// The scan-log folder (`qlxFolderPath`), chosen with the host's folder dialog, with the
// free space of its drive beside it. Rebuilt whenever the item is written anywhere.
class SaveDestinationField : public QWidget {
    Q_OBJECT
public:
    SaveDestinationField(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    inputs::SaveDestination* row() const { return _row; }
    QLabel* freeSpace() const { return _freeSpace; }

    // "12.3 GB" from 2^20-byte units at and above 1024 MiB, "512 MB" below.
    static QString formatMiB(qint64 mebibytes);

private:
    void rebuild();
    void showFolder(const QString& folder);

    OptionPageEnvironment& _environment;
    inputs::SaveDestination* _row = nullptr;
    QLabel* _freeSpace = nullptr;
    int _generation = 0;
    qor::Subscription _subscription;

    friend struct SaveDestinationFieldLoad;
};

}  // namespace app
