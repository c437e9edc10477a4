#pragma once

namespace app {

// What a packet between the interface side and a write or read worker asks or
// answers, in declaration order:
//   ack     worker: started
//   read    interface side: start reading the worker's file
//   write   interface side: value = path, text = text to append
//   res     worker: a result (the write's bool, or one line read)
//   cancel  interface side: stop reading; worker: the echo of that request. To a write
//           worker: value = path, take back its writes to that file not yet written;
//           the worker answers cancel with how many it took back (-1: unknown)
//   error   worker: the request failed, or the host reported a read error
//   fin     interface side: end; worker: finished
//   taken   interface side: a batch of lines read is used up, the read worker may
//           send one more
enum class Identifier { ack, read, write, res, cancel, error, fin, taken };

}  // namespace app
