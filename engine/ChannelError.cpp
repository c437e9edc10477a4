/*
 * Builds the what() text as "code: message" and packs the separate parts into a list for the
 * reply.
 */
#include "ChannelError.h"

namespace engine {

// The base class is initialised first, so code and message are read before they are moved.
ChannelError::ChannelError(std::string code, std::string message, CodecValue details)
    : std::runtime_error(code + ": " + message),
      _code(std::move(code)),
      _message(std::move(message)),
      _details(std::move(details)) {}

CodecValue ChannelError::toReply() const {
    return CodecValue::List{_code, _message, _details};
}

}  // namespace engine
