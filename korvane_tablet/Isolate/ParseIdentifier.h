#pragma once

namespace app {

// What a packet between the interface side and a parse worker asks or answers:
//   ack    worker: started
//   parse  interface side: one line, or the end marker "\n\n"
//   res    worker: a Header or a LogRecord
//   error  worker: a line could not be parsed
//   fin    both: end
//   parsed worker: a batch of lines is parsed; its results went before
//   cut    worker: the file ended inside a record, which was left out; before fin
enum class ParseIdentifier { ack, parse, res, error, fin, parsed, cut };

}  // namespace app
