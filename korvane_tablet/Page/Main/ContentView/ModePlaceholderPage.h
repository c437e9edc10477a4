#pragma once

#include <QLabel>
#include <QWidget>

#include "Page/Main/ViewMode.h"

namespace app {

// The page of a view mode whose screen is not in place: an empty panel under the
// mode's title.
class ModePlaceholderPage : public QWidget {
    Q_OBJECT
public:
    ModePlaceholderPage(ViewMode mode, QWidget* parent = nullptr);

    QString titleText() const { return _title->text(); }

private:
    QLabel* _title;
};

}  // namespace app
