/*
 * Finds the window that holds a widget and closes it if it is a visible dialog, passing the result
 * on in the form that kind of dialog takes.
 */
#include "Dialog/Extension/NavigatorExt.h"

#include <QDialog>

#include "Dialog/RouteDialog.h"

namespace inputs {

void NavigatorExt::safetyPop(QWidget* context, std::optional<QVariant> result) {
    if (!context) return;
    QWidget* window = context->window();
    if (auto* route = qobject_cast<RouteDialog*>(window)) {
        if (route->isVisible()) route->closeWith(std::move(result));
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        if (!dialog->isVisible()) return;
        // A plain QDialog carries no QVariant, so just a bool true accepts; an int 1 rejects.
        const bool accepted = result && result->typeId() == QMetaType::Bool && result->toBool();
        dialog->done(accepted ? QDialog::Accepted : QDialog::Rejected);
    }
}

}  // namespace inputs
