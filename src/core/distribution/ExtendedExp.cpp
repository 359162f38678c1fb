#include "core/distribution/ExtendedExp.h"

#include "core/distribution/ExtendedExpQuick.h"

namespace korvessa {

namespace {

using Double2 = ExactPair<Extended>;

// ln2/64 in three parts: the first with 42 significant bits, so that n times it
// is exact for |n| < 2^21 and x minus that product is exact (the two are
// within a factor of two of each other); the second and third rounded, their
// products with n off by at most 2^-93.
constexpr Extended Ln2By64First = 0xB17217F7D1C00000p-70_ext;
constexpr Extended Ln2By64Second = 0xF79ABC9E3B39803Fp-114_ext;
constexpr Extended Ln2By64Third = 0xBDABD03CD0C99CA6p-180_ext;
constexpr Extended SixtyFourByLn2 = 0xB8AA3B295C17F0BCp-57_ext;

// 1/3!, 1/4!, ..., 1/9!, rounded. The first term left out, r^10/10!, is
// below 2^-97.
constexpr Extended InverseFactorials[] = {
    0xAAAAAAAAAAAAAAABp-66_ext, 0xAAAAAAAAAAAAAAABp-68_ext, 0x8888888888888889p-70_ext,
    0xB60B60B60B60B60Bp-73_ext, 0xD00D00D00D00D00Dp-76_ext, 0xD00D00D00D00D00Dp-79_ext,
    0xB8EF1D2AB6399C7Dp-82_ext,
};

// 2^(j/64) for j = 0 to 63: the value rounded to a Extended and what
// remains of it, rounded again (made from 2^(j/64) to 120 decimal digits).
constexpr Double2 PowersOfTwo[64] = {
    {0x8000000000000000p-63_ext, Extended()},
    {0x8164D1F3BC030773p-63_ext, 0xF7CACA4F7A29BDE9p-128_ext},
    {0x82CD8698AC2BA1D7p-63_ext, 0xF8A91D6D19482FFDp-129_ext},
    {0x843A28C3ACDE4046p-63_ext, 0xD7C976509FE8AC10p-130_ext},
    {0x85AAC367CC487B15p-63_ext, -0xE8DA91CF7AACF938p-129_ext},
    {0x871F61969E8D1010p-63_ext, 0xE85C9F15ED4AA559p-129_ext},
    {0x88980E8092DA8527p-63_ext, 0xBBF1AED9318CEAC6p-128_ext},
    {0x8A14D575496EFD9Ap-63_ext, 0x80CA1D92C3680C22p-131_ext},
    {0x8B95C1E3EA8BD6E7p-63_ext, -0x8373AF14EB586DFDp-132_ext},
    {0x8D1ADF5B7E5BA9E6p-63_ext, -0x967096D2E37CA594p-128_ext},
    {0x8EA4398B45CD53C0p-63_ext, 0xB70051321E0F5317p-129_ext},
    {0x9031DC431466B1DCp-63_ext, 0xEEB02950929D0FC5p-128_ext},
    {0x91C3D373AB11C336p-63_ext, 0xFD6D8E0AE5AC9D82p-131_ext},
    {0x935A2B2F13E6E92Cp-63_ext, -0xB319AFC589B6C463p-129_ext},
    {0x94F4EFA8FEF70961p-63_ext, 0xBA2BEB4495477951p-129_ext},
    {0x96942D3720185A00p-63_ext, 0x91D536D07538458Ap-128_ext},
    {0x9837F0518DB8A96Fp-63_ext, 0x8D5A46305C85EDEDp-128_ext},
    {0x99E0459320B7FA65p-63_ext, -0xDE7BC9A65A501A8Cp-130_ext},
    {0x9B8D39B9D54E5539p-63_ext, -0xBAAFD0BAB86781C2p-128_ext},
    {0x9D3ED9A72CFFB751p-63_ext, -0x86DACC3EBC5993D4p-129_ext},
    {0x9EF5326091A111AEp-63_ext, -0xBEDDC1EC288C045Dp-128_ext},
    {0xA0B0510FB9714FC2p-63_ext, 0xC96E3CF6D87ECD4Cp-130_ext},
    {0xA27043030C496819p-63_ext, -0xC90BF620FE6042B1p-128_ext},
    {0xA43515AE09E6809Ep-63_ext, 0xD1DB4831781E1EECp-131_ext},
    {0xA5FED6A9B15138EAp-63_ext, 0xE5EBFB10B88380D9p-130_ext},
    {0xA7CD93B4E965356Ap-63_ext, -0xC2749655F8C11AA2p-128_ext},
    {0xA9A15AB4EA7C0EF8p-63_ext, 0xA83C49D86A63F4E6p-128_ext},
    {0xAB7A39B5A93ED337p-63_ext, 0xCB004764EB3C00F3p-128_ext},
    {0xAD583EEA42A14AC6p-63_ext, 0x93015191EB345D89p-128_ext},
    {0xAF3B78AD690A4375p-63_ext, -0x8367BF8CD132BF35p-129_ext},
    {0xB123F581D2AC2590p-63_ext, -0xF05F902D25BD44E3p-128_ext},
    {0xB311C412A9112489p-63_ext, 0xFB3C5371E6294670p-129_ext},
    {0xB504F333F9DE6484p-63_ext, 0xB2FB1366EA957D3Ep-128_ext},
    {0xB6FD91E328D17791p-63_ext, 0xE2CBE1BBAA834B3Fp-132_ext},
    {0xB8FBAF4762FB9EE9p-63_ext, 0xDC3CBBC2B35B2D0Dp-130_ext},
    {0xBAFF5AB2133E45FBp-63_ext, 0xE9AA33A48B270718p-128_ext},
    {0xBD08A39F580C36BFp-63_ext, -0xAEFDC09325E0A10Cp-128_ext},
    {0xBF1799B67A731083p-63_ext, -0xBF517AA1A07A3D7Bp-130_ext},
    {0xC12C4CCA66709456p-63_ext, 0xF88AFAB34A010F6Bp-128_ext},
    {0xC346CCDA24976407p-63_ext, 0x83B21584A2E0E90Ap-129_ext},
    {0xC5672A115506DADDp-63_ext, 0xF8AB432593767CDEp-129_ext},
    {0xC78D74C8ABB9B15Dp-63_ext, -0xFB17471A24FF6207p-129_ext},
    {0xC9B9BD866E2F27A3p-63_ext, -0xFE3C0DABF5DD2D04p-128_ext},
    {0xCBEC14FEF2727C5Dp-63_ext, -0xB6F8370BA1409231p-131_ext},
    {0xCE248C151F8480E4p-63_ext, -0xEE53E3835069C895p-130_ext},
    {0xD06333DAEF2B2595p-63_ext, -0xA4AE8E6A996CABF8p-129_ext},
    {0xD2A81D91F12AE45Ap-63_ext, 0x912472BE1EF20143p-130_ext},
    {0xD4F35AABCFEDFA1Fp-63_ext, 0xB243BDFF4C4C58B5p-128_ext},
    {0xD744FCCAD69D6AF4p-63_ext, 0xE69A2EE640B4FF78p-129_ext},
    {0xD99D15C278AFD7B6p-63_ext, -0xBC6109AE0F6A2A20p-134_ext},
    {0xDBFBB797DAF23755p-63_ext, 0xF610356A78A6A991p-129_ext},
    {0xDE60F4825E0E9124p-63_ext, -0x8BE174985EE65E9Cp-129_ext},
    {0xE0CCDEEC2A94E111p-63_ext, 0xCB12A091BA667944p-132_ext},
    {0xE33F8972BE8A5A51p-63_ext, 0x9BFE90795980EECFp-131_ext},
    {0xE5B906E77C8348A8p-63_ext, 0xF2F47A5276DD8765p-130_ext},
    {0xE8396A503C4BDC68p-63_ext, 0xF22F21A158E18FBCp-128_ext},
    {0xEAC0C6E7DD24392Fp-63_ext, -0xBF4A29323E46AC15p-129_ext},
    {0xED4F301ED9942B84p-63_ext, 0xC01A5B6D4C97F624p-128_ext},
    {0xEFE4B99BDCDAF5CBp-63_ext, 0x8CAC39ED291B7226p-128_ext},
    {0xF281773C59FFB13Ap-63_ext, -0xBB3FAB19B85C2DA7p-130_ext},
    {0xF5257D152486CC2Cp-63_ext, 0xF73A18F5DB301F87p-128_ext},
    {0xF7D0DF730AD13BB9p-63_ext, -0xB795B494F8248A8Bp-134_ext},
    {0xFA83B2DB722A033Ap-63_ext, 0xF84B762862BAFF99p-128_ext},
    {0xFD3E0C0CF486C175p-63_ext, -0xF5818B4D9C3E23FAp-128_ext},
};

// Beyond these, the result overflows to infinity or rounds to zero.
constexpr Extended HighestArgument =
    0xB17217F7D1CF79ABp-50_ext; // 11356.5234062941439488, ln of the largest
constexpr Extended LowestArgument =
    -0xB21DFE7F09E2BAA9p-50_ext; // -11399.4985314888605581, ln of half the smallest subnormal

} // namespace

Extended ExtendedExpBySteps(Extended x) {
    // Nothing to check for |x| < 2^13, the usual case.
    if (!ExtendedBelowPowerOfTwo(x, 13)) {
        if (ExtendedIsNaN(x))
            return x;
        if (x > HighestArgument)
            return ExtendedInfinity();
        if (x < LowestArgument)
            return Extended();
    }

    // x = n ln2/64 + r, |r| <= ln2/128; |n| < 2^21 (lrint rounds to the
    // nearest integer, exactly).
    const Extended scaled = x * SixtyFourByLn2;
    const long long n = ExtendedRoundToInteger(scaled);
    const Extended nl = n;
    Double2 r = ExtendedTwoSum(x - nl * Ln2By64First, -(nl * Ln2By64Second));
    r.low -= nl * Ln2By64Third;

    // e^r - 1 = r + r^2/2 + r^3 P(r); r.low enters as e^r.low = 1 + r.low, times
    // e^r.high.
    const Double2 square = ExtendedTwoProduct(r.high, r.high);
    Extended polynomial = InverseFactorials[6];
    for (int i = 5; i >= 0; --i)
        polynomial = InverseFactorials[i] + r.high * polynomial;
    const Extended small =
        square.high * r.high * polynomial + (r.low + (r.low * r.high + ExtendedHalf(square.low)));
    const Double2 firstTerms = ExtendedTwoSum(r.high, ExtendedHalf(square.high));
    const Double2 expMinusOne = ExtendedFastTwoSum(firstTerms.high, firstTerms.low + small);

    // 2^(j/64) e^r = t + t (e^r - 1), n = 64 k + j.
    const int j = static_cast<int>(n & 63);
    const int k = static_cast<int>((n - j) / 64);
    const Double2& t = PowersOfTwo[j];
    const Double2 product = ExtendedTwoProduct(t.high, expMinusOne.high);
    const Extended productLow = product.low + (t.high * expMinusOne.low + t.low * expMinusOne.high);
    const Double2 sum = ExtendedTwoSum(t.high, product.high);
    const Extended rounded = sum.high + (sum.low + (t.low + productLow));
    return ExtendedTimesPowerOfTwo(rounded, k);
}

Extended ExtendedExp(Extended x) {
    // The same bits at a small part of the cost, for nearly every argument.
    Extended quick;
    if (QuickExtendedExp(x, quick))
        return quick;
    return ExtendedExpBySteps(x);
}

} // namespace korvessa
