#pragma once

#include <stdexcept>
#include <string>

#include "Codec/CodecValue.h"

namespace engine {

// The error record of the named channels: code, message and details (null when
// there are none). Travels as the three-element error reply [code, message, details].
class ChannelError : public std::runtime_error {
public:
    ChannelError(std::string code, std::string message, CodecValue details = {});

    const std::string& code() const { return _code; }
    const std::string& message() const { return _message; }
    const CodecValue& details() const { return _details; }

    // [code, message, details].
    CodecValue toReply() const;

private:
    std::string _code;
    std::string _message;
    CodecValue _details;
};

}  // namespace engine
