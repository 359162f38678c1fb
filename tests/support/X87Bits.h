// Values of the x87's 80-bit format by their bits, for holding SoftExtended
// to the hardware where long double is that format (extended_test and the
// fuzz target soft_extended): the same bits in, the same bits out.
#pragma once

#include "core/extended/SoftExtended.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace korvessa {

struct X87Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const X87Bits& other) const {
        return signExponent == other.signExponent && significand == other.significand;
    }
};

// As a message shows them: "sign and exponent:significand" in hexadecimal.
inline std::string shown(X87Bits b) {
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", b.signExponent,
                  static_cast<unsigned long long>(b.significand));
    return text;
}

inline bool isNaN(X87Bits b) {
    return (b.signExponent & 0x7fff) == 0x7fff && (b.significand << 1) != 0;
}

// The integer bit as the format wants it (the x87 rejects the other forms).
inline X87Bits canonical(X87Bits b) {
    if ((b.signExponent & 0x7fff) == 0)
        b.significand &= ~SoftExtended::IntegerBit;
    else
        b.significand |= SoftExtended::IntegerBit;
    return b;
}

inline long double hardwareValue(X87Bits b) {
    long double x = 0;
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.signExponent, 2);
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

inline SoftExtended softwareValue(X87Bits b) {
    return SoftExtended::fromBits(b.signExponent, b.significand);
}

inline X87Bits bitsOf(long double x) {
    unsigned char bytes[sizeof x] = {};
    std::memcpy(bytes, &x, sizeof x);
    X87Bits b{};
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.signExponent, bytes + 8, 2);
    return b;
}

inline X87Bits bitsOf(SoftExtended x) {
    return {x.signExponent(), x.significand()};
}

// Whether the software's result of an operation on a and b is the x87's:
// the same bits, or, of two NaNs with the same significand, either one.
inline bool sameAsX87(X87Bits a, X87Bits b, X87Bits software, X87Bits x87) {
    if (software == x87)
        return true;
    return isNaN(a) && isNaN(b) && a.significand == b.significand && isNaN(software) &&
           software.significand == x87.significand;
}

} // namespace korvessa
