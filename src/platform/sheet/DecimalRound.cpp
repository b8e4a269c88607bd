#include "platform/sheet/DecimalRound.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace bv::sheet {

namespace {

// The powers of ten that a double holds exactly.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kExactPow = 22;

constexpr std::int64_t kIntPow10[] = {1,
                                      10,
                                      100,
                                      1000,
                                      10000,
                                      100000,
                                      1000000,
                                      10000000,
                                      100000000,
                                      1000000000,
                                      10000000000,
                                      100000000000,
                                      1000000000000,
                                      10000000000000,
                                      100000000000000,
                                      1000000000000000};

// The decimal mant * 10^exp (0 <= mant < 10^15) nearest to |x| with 15
// significant digits. The scaling x * 10^k rounds once; a fused
// multiply-add recovers that rounding error exactly, so the mantissa is
// the correctly rounded one (halves away from zero).
bool scaledMantissa(double ax, int exp, std::int64_t& mant)
{
    double t;
    double g; // fractional part of t minus one half
    bool up;
    if (exp <= 0) {
        const double p = kPow10[-exp];
        t = ax * p;
        const double err = std::fma(ax, p, -t); // ax * p - t, exactly
        const double fl = std::floor(t);
        g = (t - fl) - 0.5;
        up = g >= -err;
        mant = std::int64_t(fl);
    } else {
        const double p = kPow10[exp];
        t = ax / p;
        const double rest = std::fma(-t, p, ax); // ax - t * p, exactly
        const double fl = std::floor(t);
        g = (t - fl) - 0.5;
        up = std::fma(g, p, rest) >= 0; // the sign of (g + rest / p)
        mant = std::int64_t(fl);
    }
    if (up)
        ++mant;
    return true;
}

void decimal15(double ax, std::int64_t& mant, int& exp)
{
    int e10 = int(std::floor(std::log10(ax)));
    exp = e10 - 14;
    if (exp >= -kExactPow && exp <= kExactPow) {
        for (int tries = 0; tries < 3; ++tries) {
            scaledMantissa(ax, exp, mant);
            if (mant >= kIntPow10[15]) { // log10 was low, or rounding carried
                if (mant == kIntPow10[15]) {
                    mant = kIntPow10[14];
                    ++exp;
                    return;
                }
                ++exp;
            } else if (mant < kIntPow10[14]) {
                --exp;
            } else {
                return;
            }
            if (exp < -kExactPow || exp > kExactPow)
                break;
        }
    }
    // Extreme magnitudes: the exact shortest decimal conversion does it.
    char buf[40];
    const auto res = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, 14);
    mant = 0;
    const char* p = buf;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.')
            mant = mant * 10 + (*p - '0');
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, e);
    exp = e - 14;
}

// n * 10^e as the nearest double (one rounding while 10^|e| is exact).
double compose(std::int64_t n, int e)
{
    const double d = double(n); // n < 2^53: exact
    if (e >= 0)
        return e <= kExactPow ? d * kPow10[e] : d * std::pow(10.0, e);
    if (-e <= kExactPow)
        return d / kPow10[-e];
    return d / kPow10[kExactPow] / std::pow(10.0, -e - kExactPow);
}

} // namespace

double roundDecimal(double x, long long digits, RoundMode mode)
{
    if (x == 0 || !std::isfinite(x))
        return x == 0 ? 0.0 : x;
    const int d = int(std::clamp<long long>(digits, -400, 400));
    std::int64_t mant;
    int exp;
    decimal15(std::fabs(x), mant, exp);
    const int drop = -d - exp; // mantissa digits below the rounding place
    std::int64_t q;
    int qexp;
    if (drop <= 0) {
        q = mant;
        qexp = exp;
    } else if (drop > 15) {
        // the whole mantissa lies below half a unit of the place
        q = mode == RoundMode::Up ? 1 : 0;
        qexp = -d;
    } else {
        const std::int64_t unit = kIntPow10[drop];
        q = mant / unit;
        const std::int64_t rest = mant % unit;
        if ((mode == RoundMode::Nearest && rest * 2 >= unit) || (mode == RoundMode::Up && rest > 0))
            ++q;
        qexp = -d;
    }
    if (q == 0)
        return 0.0;
    const double r = compose(q, qexp);
    return x < 0 ? -r : r;
}

} // namespace bv::sheet
