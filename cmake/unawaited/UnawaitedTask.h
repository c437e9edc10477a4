// Read before anything else by every source of the program's libraries (see RefuseUnawaited.cmake).
// A started task that nobody awaits loses its failure with it, so a task may be neither dropped
// (`operation();`) nor parked in a variable that is never used (`auto task = operation();`):
// a start that runs on by itself goes through UnhandledError::over(screen).start(...). The
// first declaration of QCoro's task type carries the two marks that make the compiler say so.
#pragma once

namespace QCoro {
template <typename T>
class [[nodiscard, gnu::warn_unused]] Task;
}  // namespace QCoro
