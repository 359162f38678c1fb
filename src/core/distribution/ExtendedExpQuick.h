// QuickExtendedExp(x, result): e to the power x in Extended, computed in
// pairs of doubles by the processor's own double arithmetic, which costs a
// small part of ExtendedExp's steps: in software, and on the x87 too, whose
// extended operations have longer latencies than the double ones and whose
// steps need a split product at every multiplication. Or false, and
// ExtendedExp takes its steps.
//
// Method: x = (256 k + j) ln2/256 + r with |r| <= ln2/512 (plus a little),
// the multiple of ln2/256 taken off in three parts; x itself is split
// exactly into two doubles (53 + 11 bits of its significand). Then
// e^x = 2^k * 2^(j/256) * e^r, with 2^(j/256) from a table of 256 pairs of
// doubles (ExtendedExpQuick_data.h, written by scripts/make-exp-table.py) and
// e^r - 1 = r + r^2/2 + r^3 P(r), P the Taylor polynomial 1/3! + ... + r^4/7!
// in plain doubles, the rest carried in pairs (exact sums and products by
// error-free transformations, no fused multiply-add). Only IEEE double
// additions, subtractions and multiplications rounded to nearest are used,
// which every processor the program runs on gives alike.
//
// Why its result is ExtendedExp's, bit for bit: the pair is within 2^-79 of
// e^x (relative), and the value ExtendedExp's steps round last is within
// about 2^-85 of it (see ExtendedExp.h). The pair is rounded to the 64-bit
// significand here only when it lies at least 2^-10 units of the last place
// (2^-74 relative, at worst) from a halfway point between two Extendeds:
// e^x is then on the same side of that point as both, and both give e^x
// correctly rounded. Otherwise (about one argument in 500) the answer is
// false. It is also false where the result would leave the 64-bit grid of
// the pair's own binade (just below a power of two), for |x| >= 2^13, for
// |x| < 2^-900, and for infinities and NaNs. x = 0 gives 1.
//
// Error cases: none; the answer false is the only other outcome.
#pragma once

#include "core/extended/Extended.h"

namespace korvessa {

bool QuickExtendedExp(Extended x, Extended& result);
// The same for a value by its bits (as the x87 holds it), which spares a
// caller that has the bits the conversions.
bool QuickExtendedExp(ExtendedBits x, ExtendedBits& result);

// How many arguments QuickExtendedExps takes at once.
inline constexpr int QuickExpLanes = 4;
// QuickExtendedExp for QuickExpLanes arguments at once, the same bits for
// each: answered[i] says whether result[i] holds e^x[i] or the lane is left
// to ExtendedExp's steps. Independent arguments side by side keep the
// processor busy where one argument's chain of dependent operations would
// leave it waiting.
void QuickExtendedExps(const ExtendedBits (&x)[QuickExpLanes],
                       ExtendedBits (&result)[QuickExpLanes], bool (&answered)[QuickExpLanes]);

} // namespace korvessa
