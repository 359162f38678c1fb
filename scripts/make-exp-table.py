#!/usr/bin/env python3
"""Writes src/core/distribution/ExtendedExpQuick_data.h: the constants of the
exponential's quick path, each a double (or a pair of doubles) made from the
exact value to 60 decimal digits and rounded to nearest.

    python3 scripts/make-exp-table.py |
      clang-format --assume-filename=x.h > src/core/distribution/ExtendedExpQuick_data.h
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60
LN2 = Decimal(2).ln()
STEPS = 256


def rounded(value):
    """The double nearest to value (a Decimal or a Fraction)."""
    return float(value)


def pair(value):
    """value as the double nearest to it and the double nearest to the rest."""
    high = rounded(value)
    return high, rounded(value - Decimal(high))


def truncated(value, bits):
    """value cut to its first `bits` significant bits (0 < value < 1)."""
    exponent = 0
    while value * (Decimal(2) ** exponent) < Decimal(2) ** (bits - 1):
        exponent += 1
    whole = int(value * (Decimal(2) ** exponent))
    return Fraction(whole, 2 ** exponent)


def main():
    step = LN2 / STEPS
    first = truncated(step, 31)
    rest = step - Decimal(first.numerator) / Decimal(first.denominator)
    second = truncated(rest, 31)
    third = rest - Decimal(second.numerator) / Decimal(second.denominator)
    out = []
    out.append("// Written by scripts/make-exp-table.py: do not edit.")
    out.append("#pragma once")
    out.append("")
    out.append("namespace korvessa::exp_quick_data {")
    out.append("")
    out.append(f"// {STEPS}/ln2, rounded.")
    out.append(f"constexpr double StepsPerUnit = {rounded(STEPS / LN2).hex()};")
    out.append(f"// ln2/{STEPS} in three parts: the first two with 31 significant bits each,")
    out.append("// so that their products with an integer below 2^22 are exact; the third")
    out.append("// rounded.")
    out.append(f"constexpr double StepFirst = {float(first).hex()};")
    out.append(f"constexpr double StepSecond = {float(second).hex()};")
    out.append(f"constexpr double StepThird = {rounded(third).hex()};")
    out.append("")
    out.append("// 1/3!, 1/4!, ..., 1/7!, rounded.")
    factorials = [Fraction(1, f) for f in (6, 24, 120, 720, 5040)]
    out.append("constexpr double InverseFactorials[] = {")
    for value in factorials:
        out.append(f"    {float(value).hex()},")
    out.append("};")
    out.append("")
    out.append(f"struct DoublePair {{")
    out.append("    double high;")
    out.append("    double low;")
    out.append("};")
    out.append("")
    out.append(f"// 2^(j/{STEPS}) for j = 0 to {STEPS - 1}: the double nearest to it and the double")
    out.append("// nearest to what remains.")
    out.append(f"constexpr DoublePair PowersOfTwo[{STEPS}] = {{")
    for j in range(STEPS):
        high, low = pair((LN2 * j / STEPS).exp())
        out.append(f"    {{{high.hex()}, {low.hex()}}},")
    out.append("};")
    out.append("")
    out.append("} // namespace korvessa::exp_quick_data")
    print("\n".join(out))


if __name__ == "__main__":
    main()
