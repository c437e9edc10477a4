#pragma once

#include <optional>

#include <QVariant>

class QWidget;

namespace inputs {

class NavigatorExt {
public:
    // Closes the dialog that `context` belongs to, with `result`, when there is
    // one open; on the main window (nothing above the first page) it does
    // nothing. It never closes a dialog other than the context's own, so a
    // late close cannot take down a dialog that opened above it. Never fails.
    static void safetyPop(QWidget* context, std::optional<QVariant> result = std::nullopt);
};

}  // namespace inputs
