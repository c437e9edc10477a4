#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// A message dialog as a test saw it.
struct ShownDialog {
    QString key;         // objectName of the dialog
    QString title;
    QStringList lines;
};

// Runs the event loop until `done` or the budget passed; true when done. The budget is for a
// busy machine: the wait ends as soon as `done` holds.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 60000);

// Waits for the next modal message dialog, notes it and presses its button at
// `buttonIndex`; none when no dialog appeared in time.
std::optional<ShownDialog> answerDialog(int buttonIndex = 0, int timeoutMs = 60000);
// The same, pressing the button `choose` picks from the dialog's lines; none also when the
// dialog has no button at that index (it is then left open).
std::optional<ShownDialog> answerDialogBy(const std::function<int(const QStringList& lines)>& choose,
                                          int timeoutMs = 60000);
