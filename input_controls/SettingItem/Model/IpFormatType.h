#pragma once

namespace inputs {

// How an IP address setting is stored: `normal` as shown ("192.168.0.10"),
// `zeroPadding` as twelve digits, three per octet, without dots.
enum class IpFormatType { normal, zeroPadding };

}  // namespace inputs
