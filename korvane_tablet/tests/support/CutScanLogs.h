#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace app {
class LogExtractor;
class LogPlayerNotifier;
}

namespace app::test {

class DialogAnswerer;

// Recordings cut off while they were written (a power loss, a kill) at every kind of place
// inside their last record, a line further up that is not valid, and a file without one whole
// record: each chosen with the log player's Browse button and loaded through whatever file
// service the messenger reaches. The whole records before the damage load and play, and once
// they are loaded the user is told that reading stopped at invalid content; the damaged
// record is never played with what is missing read as zeros; a file without a whole record
// is refused with that message.
//
// `offer(name, text)` writes the file of one case and makes it the answer of the next file
// dialog. The player's Browse button is pressed in a panel on `screen`; `answerer` watches it.
void checkCutScanLogsThroughBrowse(LogPlayerNotifier& player, LogExtractor& extractor, DialogAnswerer& answerer,
                                   QWidget* screen, const std::function<void(const QString&, const QString&)>& offer);

}  // namespace app::test
