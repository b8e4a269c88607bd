// The financial functions, with the sign conventions of the spreadsheet
// programs: money paid out is negative, money received positive.
#include "platform/sheet/FunctionArgs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bv::sheet::fn {

namespace {

// Returns the future value of pv plus n payments at rate r. With type 1 the payments fall at the
// start of each period, so each earns one more period of interest (the 1 + r factor). For example,
// r = 0.1, n = 2, pmt = -100, pv = 0, type = 0 gives f = 1.21 and a result of 210.
double fvOf(double r, double n, double pmt, double pv, double type)
{
    // At a zero rate the annuity factor (f - 1) / r would divide by zero; its limit is n, so
    // payments simply add up.
    if (r == 0)
        return -(pv + pmt * n);
    const double f = std::pow(1 + r, n);
    return -(pv * f + pmt * (1 + r * type) * (f - 1) / r);
}

// Solves pv * f + pmt * (1 + r * type) * (f - 1) / r + fv = 0 for pmt. For example, r = 0.1, n =
// 2, pv = 1000 gives -121 / 0.21, about -576.19. At a zero rate it splits pv + fv evenly over n
// periods, so the caller must keep n nonzero.
double pmtOf(double r, double n, double pv, double fv, double type)
{
    if (r == 0)
        return -(pv + fv) / n;
    const double f = std::pow(1 + r, n);
    return -(r * (fv + pv * f)) / ((1 + r * type) * (f - 1));
}

Operand fnPmt(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r, nper, pv, fv, type;
    if (!g.number(0, r) || !g.number(1, nper) || !g.number(2, pv) || !g.number(3, fv) || !g.number(4, type))
        return g.fail();
    // A zero period count would make pmtOf divide by zero on both branches (n itself, or f - 1 =
    // 0).
    if (nper == 0)
        return Operand::error(ErrorCode::Num);
    // Any nonzero type counts as payments at period start.
    return result(pmtOf(r, nper, pv, fv, type != 0 ? 1 : 0));
}

Operand fnFv(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r, nper, pmt, pv, type;
    if (!g.number(0, r) || !g.number(1, nper) || !g.number(2, pmt) || !g.number(3, pv) || !g.number(4, type))
        return g.fail();
    return result(fvOf(r, nper, pmt, pv, type != 0 ? 1 : 0));
}

Operand fnPv(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r, nper, pmt, fv, type;
    if (!g.number(0, r) || !g.number(1, nper) || !g.number(2, pmt) || !g.number(3, fv) || !g.number(4, type))
        return g.fail();
    const double t = type != 0 ? 1 : 0;
    if (r == 0)
        return result(-(fv + pmt * nper));
    const double f = std::pow(1 + r, nper);
    // The same balance equation as pmtOf, solved for pv by dividing through by f.
    return result(-(fv + pmt * (1 + r * t) * (f - 1) / r) / f);
}

bool ipmtOf(double r, double per, double nper, double pv, double fv, double type, double& out)
{
    // per must lie in [1, nper + 1), and nper must be positive, before pmtOf runs, which also
    // keeps pmtOf's n nonzero.
    if (per < 1 || per >= nper + 1 || nper <= 0)
        return false;
    const double pmt = pmtOf(r, nper, pv, fv, type);
    // With payments at period start, the first payment precedes any interest, so its interest part
    // is zero.
    if (per == 1 && type == 1) {
        out = 0;
        return true;
    }
    // fvOf after per - 1 periods is the negated balance still owed, so times r it is that period's
    // interest with the payment's sign. In the pmtOf example, period 1 gives -1000 * 0.1 = -100.
    double ip = fvOf(r, per - 1, pmt, pv, type) * r;
    // A start-of-period payment reduces the balance one period earlier, so its interest is
    // discounted by one period.
    if (type == 1)
        ip /= (1 + r);
    out = ip;
    return true;
}

Operand fnIpmt(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r, per, nper, pv, fv, type;
    if (!g.number(0, r) || !g.number(1, per) || !g.number(2, nper) || !g.number(3, pv) || !g.number(4, fv) ||
        !g.number(5, type))
        return g.fail();
    double out;
    if (!ipmtOf(r, per, nper, pv, fv, type != 0 ? 1 : 0, out))
        return Operand::error(ErrorCode::Num);
    return result(out);
}

Operand fnPpmt(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r, per, nper, pv, fv, type;
    if (!g.number(0, r) || !g.number(1, per) || !g.number(2, nper) || !g.number(3, pv) || !g.number(4, fv) ||
        !g.number(5, type))
        return g.fail();
    const double t = type != 0 ? 1 : 0;
    double ip;
    if (!ipmtOf(r, per, nper, pv, fv, t, ip))
        return Operand::error(ErrorCode::Num);
    // The principal part is what remains of the payment after interest. In the example, -576.19 -
    // (-100) = -476.19.
    return result(pmtOf(r, nper, pv, fv, t) - ip);
}

Operand fnNpv(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double r;
    if (!g.number(0, r))
        return g.fail();
    // At a rate of -1 every discount factor is zero.
    if (r == -1)
        return Operand::error(ErrorCode::Div0);
    double s = 0;
    double f = 1;
    ErrorCode err = ErrorCode::None;
    // f grows before the first division, so the first value is already discounted one period,
    // unlike IRR's flows, where the first sits at time zero.
    if (!forEachNumber(ctx, a + 1, n - 1, err, [&](double d, const Value&) {
            f *= (1 + r);
            s += d / f;
        }))
        return Operand::error(err);
    return result(s);
}

Operand fnIrr(const EvalContext& ctx, Operand* a, int n)
{
    std::vector<double> cf;
    ErrorCode err = ErrorCode::None;
    // Cash flows come only from the first argument. The second is the guess, 0.1 when absent.
    if (!forEachNumber(ctx, a, 1, err, [&](double d, const Value&) { cf.push_back(d); }))
        return Operand::error(err);
    Args g{ctx, a, n};
    double guess;
    if (!g.number(1, guess, 0.1))
        return g.fail();
    bool pos = false, neg = false;
    for (double d : cf) {
        pos |= d > 0;
        neg |= d < 0;
    }
    // Without both signs, the net present value has no root.
    if (!pos || !neg)
        return Operand::error(ErrorCode::Num);
    auto npv = [&](double r, double& deriv) {
        double s = 0, ds = 0, f = 1;
        for (std::size_t i = 0; i < cf.size(); ++i) {
            s += cf[i] / f;
            // This is the derivative of cf[i] / (1 + r)^i, using f * (1 + r) = (1 + r)^(i + 1).
            ds -= double(i) * cf[i] / (f * (1 + r));
            f *= (1 + r);
        }
        deriv = ds;
        return s;
    };
    double r = guess;
    // Newton's method runs for up to 100 steps, accepting a step smaller than 1e-13 relative to r.
    // It gives way to bisection on a flat slope, on a non-finite value, or on a step to -1 or
    // below, where discounting breaks down.
    for (int it = 0; it < 100; ++it) {
        double d;
        const double v = npv(r, d);
        if (d == 0 || !std::isfinite(v) || !std::isfinite(d))
            break;
        const double next = r - v / d;
        if (!std::isfinite(next) || next <= -1)
            break;
        if (std::fabs(next - r) <= 1e-13 * std::max(1.0, std::fabs(r)))
            return result(next);
        r = next;
    }
    // Newton failed to settle: bisection over a bracket with a sign change
    double lo = -0.999999, hi = 10;
    double dd;
    double flo = npv(lo, dd), fhi = npv(hi, dd);
    // Bisection needs a strict sign change across the bracket. If a root lies outside (-0.999999,
    // 10), the result is #NUM!.
    if (!(flo * fhi < 0))
        return Operand::error(ErrorCode::Num);
    for (int it = 0; it < 300; ++it) {
        const double mid = (lo + hi) / 2;
        const double fm = npv(mid, dd);
        // The end whose value shares flo's sign moves, so the root stays between lo and hi. 300
        // halvings shrink the bracket below the spacing of doubles.
        if ((fm < 0) == (flo < 0)) {
            lo = mid;
            flo = fm;
        } else {
            hi = mid;
        }
    }
    return result((lo + hi) / 2);
}

Operand fnRate(const EvalContext& ctx, Operand* a, int n)
{
    Args g{ctx, a, n};
    double nper, pmt, pv, fv, type, guess;
    if (!g.number(0, nper) || !g.number(1, pmt) || !g.number(2, pv) || !g.number(3, fv) ||
        !g.number(4, type) || !g.number(5, guess, 0.1))
        return g.fail();
    if (nper <= 0)
        return Operand::error(ErrorCode::Num);
    const double t = type != 0 ? 1 : 0;
    // f is the balance left after nper periods at rate r. Near zero the rate uses the limit of the
    // annuity factor.
    auto f = [&](double r) {
        if (std::fabs(r) < 1e-12)
            return pv + pmt * nper + fv;
        const double q = std::pow(1 + r, nper);
        return pv * q + pmt * (1 + r * t) * (q - 1) / r + fv;
    };
    double r = guess;
    for (int it = 0; it < 100; ++it) {
        // The central-difference step scales with r, but is never below 1e-7.
        const double h = std::max(1e-7, std::fabs(r) * 1e-7);
        const double y = f(r);
        const double d = (f(r + h) - f(r - h)) / (2 * h);
        // Unlike IRR, RATE has no fallback: any breakdown yields #NUM!.
        if (d == 0 || !std::isfinite(d) || !std::isfinite(y))
            return Operand::error(ErrorCode::Num);
        const double next = r - y / d;
        if (!std::isfinite(next) || next <= -1)
            return Operand::error(ErrorCode::Num);
        if (std::fabs(next - r) < 1e-12)
            return result(next);
        r = next;
    }
    return Operand::error(ErrorCode::Num);
}

const FunctionInfo kFinancialFunctions[] = {
    {"FV", 3, 5, fnFv},   {"IPMT", 4, 6, fnIpmt}, {"IRR", 1, 2, fnIrr}, {"NPV", 2, kManyArgs, fnNpv},
    {"PMT", 3, 5, fnPmt}, {"PPMT", 4, 6, fnPpmt}, {"PV", 3, 5, fnPv},   {"RATE", 3, 6, fnRate},
};

} // namespace

// The view points at a static table, so it stays valid for the whole run.
std::span<const FunctionInfo> financialFunctions()
{
    return kFinancialFunctions;
}

} // namespace bv::sheet::fn
