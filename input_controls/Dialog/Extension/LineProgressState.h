#pragma once

namespace inputs {

// Result of a line progress dialog.
struct LineProgressState {
    // Every step result that arrived before the dialog closed was true.
    bool allSucceeded = true;
    // The dialog closed before the sequence ended (Cancel, or closed by other
    // code): allSucceeded then covers only the steps that ran.
    bool canceled = false;
    // The step sequence itself failed (counted as a failed step).
    bool failed = false;
    // Step results received before the close.
    int received = 0;

    // True only when the sequence ran to its end and every step succeeded.
    bool completedAll() const { return allSucceeded && !canceled && !failed; }
};

}  // namespace inputs
