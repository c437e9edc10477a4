#pragma once

#include <optional>

#include <QList>
#include <QStringList>

#include "Dialog/MessageIcon.h"
#include "Dialog/RouteDialog.h"

class QPushButton;
class QScrollArea;

namespace inputs {

// The alert shown by MessageDialog: a title row (icon, title), the message lines
// in a vertically scrolling area and a row of text buttons. A button closes the
// dialog with its index as the result. The button at `focusIndex` has the keyboard
// when the dialog opens, so a bare Return gives its answer.
class MessageAlertDialog : public RouteDialog {
    Q_OBJECT
public:
    MessageAlertDialog(QWidget* context, MessageIcon icon, const QString& title, const QStringList& lines,
                       const QStringList& buttonLabels, const QList<std::optional<QString>>& buttonKeys,
                       const std::optional<QString>& dialogKey, int focusIndex = 0);

    const QList<QPushButton*>& buttons() const { return _buttons; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<QPushButton*> _buttons;
    QScrollArea* _scroll = nullptr;
    int _focusIndex = 0;
    int _scrollLimit = 0;
};

}  // namespace inputs
