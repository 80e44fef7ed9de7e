// Splits each number on the command line into fraction and exponent with
// tavo_frexp, then puts it back together with tavo_ldexp.
//
//   ldfrexp_demo 8 0.1 -3 1e-310 0x1p1023 inf
//
// With no arguments it shows that list.  An argument that is not a number is
// reported on stderr, the others are still shown, and the exit status is 1.

#include "sys/ldfrexp.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The shortest text that reads back as the same double.
std::string shortest(double v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "?";
    return std::string(buf, end);
}

// The whole of text as a double, or false if it is not one.
bool parse(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const char*> args(argv + 1, argv + argc);
    if (args.empty()) args = {"8", "0.1", "-3", "1e-310", "0x1p1023", "inf"};

    int status = 0;
    for (const char* arg : args) {
        double x = 0.0;
        if (!parse(arg, x)) {
            std::fprintf(stderr, "ldfrexp_demo: not a number: '%s'\n", arg);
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
