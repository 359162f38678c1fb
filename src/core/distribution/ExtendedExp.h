// ExtendedExp(x): e to the power x in extended precision (Extended, 64-bit
// significand), computed by the program itself with the same operations on
// every platform, so that the normal density, and every figure that follows
// from it, has the same bits wherever the program runs. The C libraries'
// expl functions differ from one another in the last bit for a good share of
// arguments.
//
// Method: x = (64 k + j) ln2/64 + r with |r| <= ln2/128, the multiple of ln2/64
// taken off in three parts so that r is known to within 2^-93. Then
// e^x = 2^k * 2^(j/64) * e^r, with 2^(j/64) from a table of 64 values held to
// 128 bits (two Extendeds each) and e^r - 1 = r + r^2/2 + r^3 P(r), where
// P is the Taylor polynomial 1/3! + r/4! + ... + r^6/9!. The terms up to r^2,
// the product with the table value and the final sum are carried in two
// Extendeds (exact sums and products by error-free transformations), the
// small remainder in one. Every step is a basic operation of Extended; the
// only library functions called are exact ones (lrint for the multiple of
// ln2/64, ldexp for the power of two where the result is near or below the
// smallest normal Extended; elsewhere a multiplication by the power of two,
// which is exact), which give the same on every platform. QuickExtendedExp
// (ExtendedExpQuick.h) gives the same bits for nearly every argument at a
// small part of the cost, in pairs of doubles; ExtendedExp takes the steps
// (ExtendedExpBySteps) only where it declines.
//
// Accuracy: the value before the last rounding is within about 2^-85 of e^x
// (relative), so the result is e^x correctly rounded unless e^x lies within
// about 2^-21 units in the last place of a halfway point between two long
// doubles (rounding to nearest, the default). Compared with a quad-precision
// exponential on 4 million arguments of the form -z^2/2 and across the whole
// range, no result was off. Results below the smallest normal Extended
// (x < -11355.1) are rounded twice and may be off by one unit of the
// subnormal's last place.
//
// Error cases: none raised and errno left alone. A NaN gives a NaN;
// x > 11356.523 (beyond the largest Extended) gives +infinity; x below
// -11399.5 (beneath half the smallest subnormal) gives +0; -infinity gives +0
// and +infinity gives +infinity. Needs Extended with a 64-bit significand
// (x87 extended precision, as g++ has on x86-64 for Linux and for Windows)
// and rounding to nearest.
#pragma once

#include "core/extended/Extended.h"

namespace korvessa {

Extended ExtendedExp(Extended x);

// The steps alone, which ExtendedExp takes where QuickExtendedExp declines:
// the reference that holds the quick path to the hardware in the tests.
Extended ExtendedExpBySteps(Extended x);

} // namespace korvessa
