#include "VntLib/Protocol/Crc16.h"

#include <array>
#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KO_CRC16_CLMUL 1
#include <immintrin.h>
#endif

namespace qor {

namespace {

constexpr std::size_t kSlices = 16;
using Tables = std::array<std::array<std::uint16_t, 256>, kSlices>;

constexpr Tables makeTables() {
    Tables t{};
    for (unsigned b = 0; b < 256; ++b) {
        std::uint16_t reg = static_cast<std::uint16_t>(b << 8);
        for (int bit = 0; bit < 8; ++bit) {
            reg = (reg & 0x8000) ? static_cast<std::uint16_t>((reg << 1) ^ 0x1021)
                                 : static_cast<std::uint16_t>(reg << 1);
        }
        t[0][b] = reg;
    }
    // t[k][b]: the register after byte b followed by k zero bytes.
    for (std::size_t k = 1; k < kSlices; ++k) {
        for (unsigned b = 0; b < 256; ++b) {
            const std::uint16_t prev = t[k - 1][b];
            t[k][b] = static_cast<std::uint16_t>((prev << 8) ^ t[0][prev >> 8]);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

std::uint16_t computeSliced(const unsigned char* p, std::size_t n, std::uint16_t crc) {
    while (n >= kSlices) {
        // The register folds into the first two bytes of the block; every byte
        // then contributes through the table of the bytes that follow it.
        const unsigned b0 = p[0] ^ (crc >> 8);
        const unsigned b1 = p[1] ^ (crc & 0xFF);
        std::uint16_t r = static_cast<std::uint16_t>(kTables[15][b0] ^ kTables[14][b1] ^ kTables[13][p[2]] ^
                                                     kTables[12][p[3]] ^ kTables[11][p[4]] ^ kTables[10][p[5]] ^
                                                     kTables[9][p[6]] ^ kTables[8][p[7]]);
        r = static_cast<std::uint16_t>(r ^ kTables[7][p[8]] ^ kTables[6][p[9]] ^ kTables[5][p[10]] ^
                                       kTables[4][p[11]] ^ kTables[3][p[12]] ^ kTables[2][p[13]] ^
                                       kTables[1][p[14]] ^ kTables[0][p[15]]);
        crc = r;
        p += kSlices;
        n -= kSlices;
    }
    for (; n > 0; --n, ++p) {
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ *p) & 0xFF]);
    }
    return crc;
}

#ifdef KO_CRC16_CLMUL
// x^n modulo the polynomial, for the folding below.
constexpr std::uint64_t powerModulo(unsigned n) {
    std::uint32_t r = 1;
    for (unsigned i = 0; i < n; ++i) {
        r <<= 1;
        if (r & 0x10000) r ^= 0x11021;
    }
    return r;
}

#define KO_CRC16_FOLDING __attribute__((target("pclmul,ssse3")))

// The bytes in reverse order: the first byte the highest.
KO_CRC16_FOLDING inline __m128i reversedBytes(__m128i bytes) {
    return _mm_shuffle_epi8(bytes, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
}

KO_CRC16_FOLDING inline __m128i loadBlock(const unsigned char* at) {
    return reversedBytes(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

// The high half's factor in the high lane, the low half's in the low lane.
KO_CRC16_FOLDING inline __m128i foldBlock(__m128i x, __m128i factors) {
    return _mm_xor_si128(_mm_clmulepi64_si128(x, factors, 0x11), _mm_clmulepi64_si128(x, factors, 0x00));
}

// The text as a polynomial over 16-byte blocks (its first byte the highest), reduced by
// carry-less multiplication: a block is carried 128 bits on by multiplying its halves with
// x^192 and x^128 modulo the polynomial and adding the next block, which keeps the whole
// equal modulo the polynomial. Four blocks are carried along side by side, 512 bits at a
// time, so that the multiplications of one do not wait for the others. What is left, 16
// bytes and the last few, goes through the tables: the checksum of those 16 bytes from a
// zero register is the remainder of the whole text before them. n is 64 at least.
KO_CRC16_FOLDING std::uint16_t computeFolded(const unsigned char* p, std::size_t n, std::uint16_t crc) {
    const __m128i by128 = _mm_set_epi64x(static_cast<long long>(powerModulo(192)),
                                         static_cast<long long>(powerModulo(128)));
    const __m128i by512 = _mm_set_epi64x(static_cast<long long>(powerModulo(576)),
                                         static_cast<long long>(powerModulo(512)));
    // The register adds to the first two bytes.
    __m128i x0 = _mm_xor_si128(loadBlock(p), _mm_set_epi64x(static_cast<long long>(std::uint64_t{crc} << 48), 0));
    __m128i x1 = loadBlock(p + 16);
    __m128i x2 = loadBlock(p + 32);
    __m128i x3 = loadBlock(p + 48);
    p += 64;
    n -= 64;
    for (; n >= 64; p += 64, n -= 64) {
        x0 = _mm_xor_si128(foldBlock(x0, by512), loadBlock(p));
        x1 = _mm_xor_si128(foldBlock(x1, by512), loadBlock(p + 16));
        x2 = _mm_xor_si128(foldBlock(x2, by512), loadBlock(p + 32));
        x3 = _mm_xor_si128(foldBlock(x3, by512), loadBlock(p + 48));
    }
    __m128i x = _mm_xor_si128(foldBlock(x0, by128), x1);
    x = _mm_xor_si128(foldBlock(x, by128), x2);
    x = _mm_xor_si128(foldBlock(x, by128), x3);
    for (; n >= 16; p += 16, n -= 16) {
        x = _mm_xor_si128(foldBlock(x, by128), loadBlock(p));
    }
    alignas(16) unsigned char block[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(block), reversedBytes(x));
    return computeSliced(p, n, computeSliced(block, sizeof block, 0));
}

bool canFold() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("ssse3");
    return supported;
}

#undef KO_CRC16_FOLDING
#endif

}  // namespace

std::uint16_t Crc16::computeBytewise(std::string_view bytes, std::uint16_t crc) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        crc = static_cast<std::uint16_t>((crc << 8) ^ kTables[0][((crc >> 8) ^ b) & 0xFF]);
    }
    return crc;
}

std::uint16_t Crc16::compute(std::string_view bytes, std::uint16_t crc) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
#ifdef KO_CRC16_CLMUL
    // Below a few blocks the tables are as fast.
    if (bytes.size() >= 128 && canFold()) return computeFolded(p, bytes.size(), crc);
#endif
    return computeSliced(p, bytes.size(), crc);
}

std::string Crc16::toText(std::uint16_t crc) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text(4, '0');
    text[0] = kDigits[(crc >> 12) & 0xF];
    text[1] = kDigits[(crc >> 8) & 0xF];
    text[2] = kDigits[(crc >> 4) & 0xF];
    text[3] = kDigits[crc & 0xF];
    return text;
}

}  // namespace qor

#undef KO_CRC16_CLMUL
