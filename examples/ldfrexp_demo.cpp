// SPDX-License-Identifier: MIT
// Splits each number on the command line into fraction and exponent with
// tavo_frexp, then puts it back together with tavo_ldexp.
//
//   ldfrexp_demo 8 0.1 -3 1e-310 0x1p1023 -0 inf
//   ldfrexp_demo --ldexp X E
//   ldfrexp_demo --help
//
// With no arguments it shows that first list.  A line whose round trip does
// not give x back, or whose zero lost its sign, says why.  An argument that
// is not a number, or a number too large for a double (1e400) or too small
// to be anything but zero (1e-400), is reported on stderr; the others are
// still shown, and the exit status is 1.
//
// --ldexp X E shows tavo_ldexp(X, E) beside the C library's ldexp(X, E),
// and says why where they differ.

#include <tavo/sys/ldfrexp.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace {

const char usage[] =
    "usage: ldfrexp_demo [NUMBER...]    split each number and put it back together\n"
    "       ldfrexp_demo --ldexp X E    tavo_ldexp(X, E) beside the C library's ldexp\n";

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

bool parse_int(const char* text, int& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 0);
    if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

// The same double, or both NaN; +0 and -0 are not the same.
bool same(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int compare_ldexp(const char* x_text, const char* e_text) {
    double x = 0.0;
    int e = 0;
    if (parse(x_text, x) != Parsed::number) {
        std::fprintf(stderr, "ldfrexp_demo: not a double: '%s'\n", x_text);
        return 1;
    }
    if (!parse_int(e_text, e)) {
        std::fprintf(stderr, "ldfrexp_demo: not an int: '%s'\n", e_text);
        return 1;
    }
    const double ours = tavo_ldexp(x, e);
    const double theirs = std::ldexp(x, e);
    std::printf("tavo_ldexp(%s, %d) = %s\n", shortest(x).c_str(), e, shortest(ours).c_str());
    std::printf("     ldexp(%s, %d) = %s    (the C library's)\n", shortest(x).c_str(), e,
                shortest(theirs).c_str());
    if (same(ours, theirs)) {
        std::printf("the same\n");
    } else if (e >= 1024) {
        std::printf("they differ: tavo_ldexp forms the factor 2^%d first, and it is inf for E >= 1024\n", e);
    } else if (e <= -1075) {
        std::printf("they differ: tavo_ldexp forms the factor 2^%d first, and it is 0 for E <= -1075\n", e);
    } else {
        std::printf("they differ, where the contract says they agree: please report it\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--ldexp") == 0) {
        if (argc != 4) {
            std::fputs(usage, stderr);
            return 1;
        }
        return compare_ldexp(argv[2], argv[3]);
    }

    static const char* const shown[] = {"8", "0.1", "-3", "1e-310", "0x1p1023", "-0", "inf"};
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
        std::string why;
        if (same(back, x)) {
        } else if (x == 0.0) {
            why = "    (sign lost: tavo_frexp gives +0 for -0)";
        } else if (e >= 1024) {
            why = "    (not x: the factor 2^" + std::to_string(e) + " is inf)";
        } else {
            why = "    (not x: please report it)";
        }
        std::printf("%s = %s * 2^%d    tavo_ldexp(%s, %d) = %s%s\n", shortest(x).c_str(),
                    shortest(f).c_str(), e, shortest(f).c_str(), e, shortest(back).c_str(),
                    why.c_str());
    }
    return status;
}
