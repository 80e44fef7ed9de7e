// SPDX-License-Identifier: MIT
// Splits each number on the command line into fraction and exponent with
// tavo_frexp, then puts it back together with tavo_ldexp.
//
//   ldfrexp_demo [--] [NUMBER...]
//   ldfrexp_demo --ldexp X E
//   ldfrexp_demo -h | --help
//
// With no NUMBER it splits a list of its own (8 0.1 -3 1e-310 0x1p1023 -0
// inf).  A line whose round trip does not give x back, or whose zero lost
// its sign, says why.  An argument that is not a number, or a number too
// large for a double (1e400) or too small to be anything but zero (1e-400),
// is reported on stderr; the others are still shown, and the exit status is
// 1.  A NUMBER may begin with '-' (-5, -inf); any other argument that does
// is an option, and one the program does not know is an error (exit status
// 2), as is --ldexp with other than two arguments.  -- ends the options:
// every argument after it is a NUMBER.  -h or --help before -- prints the
// usage, whatever else is there.
//
// --ldexp X E shows tavo_ldexp(X, E) beside the C library's ldexp(X, E),
// and says why where they differ.
//
// Numbers are printed in the shortest form that reads back as the same
// double: 10, 0.1, 1e-310, 8.98846567431158e+307.

#include <tavo/sys/ldfrexp.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The numbers split when none is given.
const char* const default_list[] = {"8", "0.1", "-3", "1e-310", "0x1p1023", "-0", "inf"};

void print_usage(std::FILE* to) {
    std::fputs(
        "usage: ldfrexp_demo [--] [NUMBER...]   split each NUMBER and put it back together\n"
        "       ldfrexp_demo --ldexp X E        tavo_ldexp(X, E) beside the C library's ldexp\n"
        "       ldfrexp_demo -h | --help        this text\n"
        "With no NUMBER it splits",
        to);
    for (const char* n : default_list) std::fprintf(to, " %s", n);
    std::fputs(".\nA NUMBER may begin with '-' (-5, -inf); -- ends the options.\n", to);
}

// A decimal number, digits[0].digits[1...] times 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// v's first n significant digits, correctly rounded, as printf gives them.
Decimal rounded(double v, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", n - 1, std::fabs(v));  // d[.ddd]e(+|-)xx
    Decimal d;
    const char* p = buf;
    for (; *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    return d;
}

// d with one added to, or taken from, its last digit; as many digits.
Decimal next_to(Decimal d, bool up) {
    std::size_t i = d.digits.size();
    while (i-- > 0) {
        char& c = d.digits[i];
        if (up ? c != '9' : c != '0') {
            c = static_cast<char>(up ? c + 1 : c - 1);
            break;
        }
        c = up ? '0' : '9';
    }
    if (up && d.digits[0] == '0') {  // 99...9 + 1
        d.digits[0] = '1';
        ++d.exponent;
    } else if (!up && d.digits[0] == '0') {  // 10...0 - 1
        d.digits[0] = '9';
        --d.exponent;
    }
    return d;
}

// The decimal digits of |v|, a double that is an integer, exactly (printf's
// %.0f gives only 17 significant digits with some C libraries): halved
// until it fits an unsigned long long, which is exact for so large a
// double, then doubled back digit by digit.
std::string integer_digits(double v) {
    double m = std::fabs(v);
    int halvings = 0;
    for (; m >= 9223372036854775808.0; ++halvings) m /= 2;  // 2^63
    std::string digits = std::to_string(static_cast<unsigned long long>(m));
    for (; halvings > 0; --halvings) {
        int carry = 0;
        for (std::size_t i = digits.size(); i-- > 0;) {
            const int twice = 2 * (digits[i] - '0') + carry;
            digits[i] = static_cast<char>('0' + twice % 10);
            carry = twice / 10;
        }
        if (carry != 0) digits.insert(digits.begin(), '1');
    }
    return digits;
}

bool reads_back(const Decimal& d, double v) {
    const std::string text =
        d.digits + "e" + std::to_string(d.exponent - static_cast<int>(d.digits.size()) + 1);
    return std::strtod(text.c_str(), nullptr) == std::fabs(v);
}

// The shortest text that reads back as the same double, as std::to_chars
// writes it: the fewest significant digits that read back, nearest to v,
// then the plain form or the exponent form, whichever is shorter (the plain
// one on a tie; an integer with all its digits).  It is built from printf's
// %e and strtod, since some C++ libraries lack to_chars for doubles.  At each
// length the digits nearest to v come first; where they do not read back,
// the number one unit beyond them, on v's other side, may (just above a
// power of two, whose lower neighbour is nearer than its upper one).
std::string shortest(double v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    Decimal d;
    for (int n = 1; n <= 17; ++n) {
        d = rounded(v, n);
        if (reads_back(d, v)) break;
        const Decimal above = next_to(d, true), below = next_to(d, false);
        if (reads_back(above, v) || reads_back(below, v)) {
            d = reads_back(above, v) ? above : below;
            break;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int n = static_cast<int>(d.digits.size());
    const int exponent = d.exponent;

    std::string exp_form(1, d.digits[0]);
    if (n > 1) exp_form.append(".").append(d.digits, 1);
    char exp_text[16];
    std::snprintf(exp_text, sizeof exp_text, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    exp_form.append(exp_text);

    std::string plain;
    if (exponent < 0) {
        plain.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(d.digits);
    } else if (exponent > 24) {
        // Longer than any exponent form.
        return (std::signbit(v) ? "-" : "") + exp_form;
    } else if (n <= exponent + 1) {
        // An integer: all its digits (2^56 is 72057594037927936, not the
        // shortest digits padded with zeros, 72057594037927940).
        plain = integer_digits(v);
    } else {
        const std::size_t point = static_cast<std::size_t>(exponent + 1);
        plain.append(d.digits, 0, point).append(".").append(d.digits, point);
    }
    return (std::signbit(v) ? "-" : "") + (plain.size() <= exp_form.size() ? plain : exp_form);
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

int usage_error(const std::string& message) {
    std::fprintf(stderr, "ldfrexp_demo: %s\ntry 'ldfrexp_demo --help'\n", message.c_str());
    return 2;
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
        std::printf(
            "they differ: tavo_ldexp forms the factor 2^%d first, and it is inf for E >= 1024\n",
            e);
    } else if (e <= -1075) {
        std::printf(
            "they differ: tavo_ldexp forms the factor 2^%d first, and it is 0 for E <= -1075\n", e);
    } else {
        std::printf("they differ, where the contract says they agree: please report it\n");
    }
    return 0;
}

int split(const std::vector<const char*>& numbers) {
    int status = 0;
    for (const char* arg : numbers) {
        double x = 0.0;
        const Parsed parsed = parse(arg, x);
        if (parsed != Parsed::number) {
            std::fprintf(
                stderr, "ldfrexp_demo: %s: '%s'\n",
                parsed == Parsed::not_a_number ? "not a number" : "out of the double range", arg);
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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<const char*> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));

    // Help first, wherever it is among the options.
    for (const char* arg : args) {
        if (std::strcmp(arg, "--") == 0) break;
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            print_usage(stdout);
            return 0;
        }
    }

    if (!args.empty() && std::strcmp(args[0], "--ldexp") == 0) {
        if (args.size() != 3) return usage_error("--ldexp takes two arguments, X and E");
        return compare_ldexp(args[1], args[2]);
    }

    // The numbers: every argument but the options' end, checked for
    // options before any is split.
    std::vector<const char*> numbers;
    bool options = true;
    for (const char* arg : args) {
        double x = 0.0;
        if (options && std::strcmp(arg, "--") == 0) {
            options = false;
        } else if (options && arg[0] == '-' && parse(arg, x) == Parsed::not_a_number) {
            if (std::strcmp(arg, "--ldexp") == 0)
                return usage_error("--ldexp comes first: ldfrexp_demo --ldexp X E");
            return usage_error("unknown option: '" + std::string(arg) + "'");
        } else {
            numbers.push_back(arg);
        }
    }
    if (numbers.empty()) return split({std::begin(default_list), std::end(default_list)});
    return split(numbers);
}
