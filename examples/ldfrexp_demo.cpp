// SPDX-License-Identifier: MIT
// Splits each number on the command line into fraction and exponent with
// tavo_frexp, then puts it back together with tavo_ldexp.
//
//   ldfrexp_demo 8 0.1 -3 1e-310 0x1p1023 inf
//
// With no arguments it shows that list.  An argument that is not a number, or
// a number too large for a double (1e400) or too small to be anything but
// zero (1e-400), is reported on stderr; the others are still shown, and the
// exit status is 1.

#include <tavo/sys/ldfrexp.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

// The shortest %g text that reads back as the same double (printf rather
// than std::to_chars, which some C++ libraries lack for doubles).
std::string shortest(double v) {
    char buf[64];
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, v);
        const double back = std::strtod(buf, nullptr);
        if (back == v || (back != back && v != v)) break;
    }
    return buf;
}

enum class Parsed { number, not_a_number, out_of_range };

// The whole of text as a double.  strtod reports with ERANGE a number that
// overflows to infinity or underflows to zero; a subnormal result, also
// reported by some C libraries, is kept, since it is a double.
Parsed parse(const char* text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text, &end);
    if (end == text || *end != '\0') return Parsed::not_a_number;
    if (errno == ERANGE && (std::isinf(out) || out == 0.0)) return Parsed::out_of_range;
    return Parsed::number;
}

}  // namespace

int main(int argc, char** argv) {
    static const char* const shown[] = {"8", "0.1", "-3", "1e-310", "0x1p1023", "inf"};
    const std::span<const char* const> args =
        argc > 1 ? std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1))
                 : std::span<const char* const>(shown);

    int status = 0;
    for (const char* arg : args) {
        double x = 0.0;
        const Parsed parsed = parse(arg, x);
        if (parsed != Parsed::number) {
            std::fprintf(stderr, "ldfrexp_demo: %s: '%s'\n",
                         parsed == Parsed::not_a_number ? "not a number" : "out of the double range",
                         arg);
            status = 1;
            continue;
        }
        int e = 0;
        const double f = tavo_frexp(x, &e);
        const double back = tavo_ldexp(f, e);
        std::printf("%s = %s * 2^%d    tavo_ldexp(%s, %d) = %s\n", shortest(x).c_str(),
                    shortest(f).c_str(), e, shortest(f).c_str(), e, shortest(back).c_str());
    }
    return status;
}
