/*
 * Builds the command text that carries an encrypted password. plainText joins uptime, serial
 * number and password, newCounterBlock draws random bytes, and command needs both results: it
 * encrypts the text with AES-128 in CTR mode and puts the counter block in front. OpenSSL failures
 * come back as an empty optional.
 */
#include "VntLib/Controller/BluetoothPasswordCipher.h"

#include <memory>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace qor {

std::string BluetoothPasswordCipher::toHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::string BluetoothPasswordCipher::plainText(std::int64_t uptime, std::string_view serialNumber,
                                               std::string_view password) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Unsigned, so that the right shift brings in zeros and the loop ends for a negative uptime
    // too.
    auto value = static_cast<std::uint64_t>(uptime);
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    // Twelve digits is a minimum, not a limit: 4660 gives "000000001234", and longer values keep
    // all their digits.
    if (digits.size() < 12) digits.insert(0, 12 - digits.size(), '0');
    std::string text = digits;
    text.append(serialNumber);
    text.append(password);
    return text;
}

// OpenSSL takes the key and the counter block as bare pointers and reads 16 bytes from each, so
// both must be at least that long.
std::optional<std::string> BluetoothPasswordCipher::encrypt(std::string_view text, const CounterBlock& counterBlock,
                                                            const BluetoothPasswordKey& key) {
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    if (!context) return std::nullopt;
    if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_ctr(), nullptr, key.bytes().data(), counterBlock.data()) != 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> cipher(text.size() + 16);
    int written = 0;
    // An empty text skips the update and ends as an empty cipher text.
    if (!text.empty() &&
        EVP_EncryptUpdate(context.get(), cipher.data(), &written, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    if (EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &finalWritten) != 1) return std::nullopt;
    const auto size = static_cast<std::size_t>(written + finalWritten);
    // CTR mode adds no padding, so any other length is treated as a failure.
    if (size != text.size()) return std::nullopt;
    return toHex(cipher.data(), size);
}

// Each command needs a new block: the same key and block repeat the same key stream, and two
// cipher texts would then reveal the XOR of their plain texts.
std::optional<BluetoothPasswordCipher::CounterBlock> BluetoothPasswordCipher::newCounterBlock() {
    CounterBlock block{};
    if (RAND_bytes(block.data(), static_cast<int>(block.size())) != 1) return std::nullopt;
    return block;
}

std::optional<std::string> BluetoothPasswordCipher::command(std::string_view plainText,
                                                            const CounterBlock& counterBlock,
                                                            const BluetoothPasswordKey& key) {
    const auto cipher = encrypt(plainText, counterBlock, key);
    if (!cipher) return std::nullopt;
    // The block is sent unencrypted because decryption needs it; both parts are lower-case hex,
    // two digits per byte.
    return "#PA" + toHex(counterBlock.data(), counterBlock.size()) + *cipher;
}

}  // namespace qor
