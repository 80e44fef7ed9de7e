// SPDX-License-Identifier: MIT
// The values the documentation states, evaluated, as doctest does for
// Python's docstrings.  Each file named on the command line (Markdown, an
// mdoc man page, or a C header's comments) is read as its reader sees it,
// and every statement of a value in it is a call of a routine:
//
//   `tavo_ldexp(X, N)` is R            `tavo_frexp(X)` gives F and N
//
// each result optionally followed by the environment it holds in (upward,
// downward, toward zero, in every rounding direction, under FTZ, under DAZ,
// under FTZ and DAZ, under Arm's FZ; several joined by "and", "or" or
// commas), and several results after one call joined by commas ("is +0
// under FTZ, 0x1p-1040 under DAZ").  X, R and F are hexadecimal or decimal
// numbers, 2^K, DBL_MAX, DBL_MIN, +0, -0, +infinity, -infinity, NaN, a quiet
// NaN, or one minus or plus another (1 - 2^-53); a ± in X stands for both
// signs, and in the result for X's sign.  Besides those phrases:
//
// - a man page's RETURN VALUES table headed "x, returned, stored": each row
//   lists values of x and what tavo_frexp returns and stores for each;
// - an example's printed output (a Markdown text block that is not a shell
//   session, which readme_example_output runs, and a man page's literal
//   block in EXAMPLES with no #include): its lines "X = F * 2^N"
//   (tavo_frexp(X)), "back: Y" (tavo_ldexp of the split above) and
//   "tavo_ldexp(X, N) = V", printed with %g and %d.
//
// A call with literal arguments anywhere else outside code is an error
// (in a man page, also one written with .Fn: the phrases take .Ql), and so
// is a table in RETURN VALUES with another heading: a statement that is not
// read must not state a value.  A file with no statement read fails too.
//
// Each statement is evaluated in its environment, set just around the call
// (fesetround, and the flush controls by hand: fp_registers.h), and compared
// bit for bit, any NaN matching NaN.  An environment this platform does not
// have is reported as not evaluated here, but where the platform is one
// that must have it (x86-64 for FTZ and DAZ, aarch64 for Arm's FZ, and the
// directions on both), its absence is a failure.
//   doc_values FILE...
#include <tavo/sys/ldfrexp.h>

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fp_registers.h"
#include "ieee_reference.h"
#include "platform_probe.h"

namespace {

using R = ref::Rounding;

int failures = 0;

// --- Text, as the reader sees it ----------------------------------------------
// Flattened text, each character with the line of the file it came from.

struct Text {
    std::string s;
    std::vector<int> line;
    void add(const std::string& t, int l) {
        s += t;
        line.insert(line.end(), t.size(), l);
    }
    int line_at(std::size_t i) const {
        if (line.empty()) return 0;
        return line[i < line.size() ? i : line.size() - 1];
    }
};

enum class Kind { prose, code, output, row };

struct Unit {
    Kind kind;
    Text text;
    std::vector<std::string> cells;  // a table row's cells
    std::string section;             // a man page's section
};

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", path.c_str());
        std::exit(2);
    }
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
}

bool starts(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Joins a line to a paragraph with a space.
void join(Text& t, const std::string& l, int line) {
    if (!t.s.empty() && t.s.back() != ' ') t.add(" ", line);
    t.add(l, line);
}

// Markdown: paragraphs, table rows and headings as prose; fenced blocks as
// code, but a text block that is not a shell session as output.
std::vector<Unit> read_markdown(const std::vector<std::string>& lines) {
    std::vector<Unit> units;
    Unit para{Kind::prose, {}, {}, ""};
    auto flush = [&] {
        if (!para.text.s.empty()) units.push_back(para);
        para = Unit{Kind::prose, {}, {}, ""};
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const int n = static_cast<int>(i) + 1;
        if (starts(l, "```")) {
            flush();
            const bool text = l == "```text";
            Unit block{Kind::code, {}, {}, ""};
            std::vector<std::pair<std::string, int>> body;
            for (++i; i < lines.size() && !starts(lines[i], "```"); ++i)
                body.emplace_back(lines[i], static_cast<int>(i) + 1);
            if (text && !body.empty() && !starts(body[0].first, "$ ")) block.kind = Kind::output;
            for (const auto& b : body) block.text.add(b.first + "\n", b.second);
            units.push_back(block);
            continue;
        }
        if (starts(l, "<!--")) continue;
        if (trim(l).empty()) {
            flush();
        } else if (starts(l, "|") || starts(l, "#") || starts(l, "- ")) {
            flush();
            join(para.text, l, n);
            if (!starts(l, "- ")) flush();
        } else {
            join(para.text, trim(l), n);
        }
    }
    flush();
    return units;
}

// A C header: its comments as prose, a blank comment line ending a
// paragraph; the code is code.
std::vector<Unit> read_header(const std::vector<std::string>& lines) {
    std::vector<Unit> units;
    Unit para{Kind::prose, {}, {}, ""};
    auto flush = [&] {
        if (!para.text.s.empty()) units.push_back(para);
        para = Unit{Kind::prose, {}, {}, ""};
    };
    bool in_comment = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i];
        const int n = static_cast<int>(i) + 1;
        while (!l.empty()) {
            if (!in_comment) {
                const std::size_t at = l.find("/*");
                if (at == std::string::npos) break;
                in_comment = true;
                l = l.substr(at + 2);
                continue;
            }
            const std::size_t end = l.find("*/");
            std::string part = trim(end == std::string::npos ? l : l.substr(0, end));
            if (starts(part, "*")) part = trim(part.substr(1));
            if (part.empty())
                flush();
            else
                join(para.text, part, n);
            if (end == std::string::npos) break;
            in_comment = false;
            flush();
            l = l.substr(end + 2);
        }
    }
    flush();
    return units;
}

// --- mdoc --------------------------------------------------------------------

// The text of roff escapes; sets joined where the line ends in \c.
std::string unescape(const std::string& s, bool* joined) {
    static const struct {
        const char* name;
        const char* text;
    } named[] = {{"em", "\xE2\x80\x94"},
                 {"en", "\xE2\x80\x93"},
                 {"mu", "\xC3\x97"},
                 {"<=", "\xE2\x89\xA4"},
                 {">=", "\xE2\x89\xA5"},
                 {"+-", "\xC2\xB1"},
                 {"dq", "\""},
                 {"aq", "'"},
                 {"cq", "'"}};
    std::string out;
    if (joined) *joined = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const char c = s[++i];
        if (c == '-') {
            out += '-';
        } else if (c == 'e') {
            out += '\\';
        } else if (c == '&') {
        } else if (c == ' ') {
            out += ' ';
        } else if (c == 'c' && i + 1 == s.size()) {
            if (joined) *joined = true;
        } else if (c == '(' && i + 2 < s.size()) {
            const std::string name = s.substr(i + 1, 2);
            i += 2;
            bool found = false;
            for (const auto& e : named)
                if (name == e.name) out += e.text, found = true;
            if (!found) out += "\\(" + name;
        } else {
            out += '\\';
            out += c;
        }
    }
    return out;
}

// A macro line's arguments, quoted ones kept whole.
std::vector<std::string> macro_words(const std::string& l) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < l.size()) {
        while (i < l.size() && l[i] == ' ') ++i;
        if (i == l.size()) break;
        std::string w;
        if (l[i] == '"') {
            for (++i; i < l.size() && l[i] != '"'; ++i) w += l[i];
            ++i;
        } else {
            for (; i < l.size() && l[i] != ' '; ++i) w += l[i];
        }
        words.push_back(unescape(w, nullptr));
    }
    return words;
}

bool is_delimiter(const std::string& w) {
    return w.size() == 1 && std::strchr(".,:;()[]?!", w[0]) != nullptr;
}

bool is_macro(const std::string& w) {
    static const char* const names[] = {"Fn", "Fa", "Dv", "Xr", "Ql", "Dq", "Li", "Sy", "Em",
                                        "Va", "Er", "Ev", "Pa", "Ar", "Cm", "Fl", "Ns", "Ic",
                                        "Sx", "St", "Nm", "No", "Pq", "Ta", "In", "Ft"};
    for (const char* n : names)
        if (w == n) return true;
    return false;
}

// Marks a call written with .Fn, whose arguments mandoc sets in italics: a
// statement of a value is written with .Ql instead.
const char fn_mark = '\x01';

// A macro line as mandoc prints it, near enough for the phrases: .Ql and
// .Li as `code`, .Dq in quotes, .Fn name a b as name(a, b), .Xr as name(3).
// A .It row of a column list is split at Ta into cells.
std::string render_macro(const std::vector<std::string>& words, std::size_t from,
                         std::vector<std::string>* cells) {
    std::string out;
    bool no_space = false;
    auto put = [&](const std::string& t, bool close) {
        if (!out.empty() && !no_space && !close && out.back() != '(' && out.back() != '[')
            out += ' ';
        out += t;
        no_space = false;
    };
    std::size_t i = from;
    while (i < words.size()) {
        const std::string& w = words[i];
        if (w == "Ta" && cells) {
            cells->push_back(trim(out));
            out.clear();
            ++i;
            continue;
        }
        if (w == "Ns") {
            no_space = true;
            ++i;
            continue;
        }
        if (is_delimiter(w)) {
            put(w, w != "(" && w != "[");
            if (w == "(" || w == "[") no_space = true;
            ++i;
            continue;
        }
        if (!is_macro(w)) {
            put(w, false);
            ++i;
            continue;
        }
        // The macro's own arguments: up to a delimiter or the next macro.
        std::vector<std::string> args;
        std::size_t j = i + 1;
        for (; j < words.size() && !is_macro(words[j]) && !is_delimiter(words[j]); ++j)
            args.push_back(words[j]);
        std::string joined;
        for (const std::string& a : args) joined += (joined.empty() ? "" : " ") + a;
        if (w == "Fn" && !args.empty()) {
            std::string call = args[0] + "(";
            for (std::size_t k = 1; k < args.size(); ++k) call += (k > 1 ? ", " : "") + args[k];
            put(fn_mark + call + ")", false);
        } else if (w == "Xr" && args.size() == 2) {
            put(args[0] + "(" + args[1] + ")", false);
        } else if (w == "Ql" || w == "Li") {
            put("`" + joined + "`", false);
        } else if (w == "Dq") {
            put("\"" + joined + "\"", false);
        } else if (w == "Fl") {
            put("-" + joined, false);
        } else if (w == "St") {
            put(joined == "-isoC-99" ? "ISO C99" : joined, false);
        } else if (!joined.empty()) {
            put(joined, false);
        }
        i = j;
    }
    if (cells) cells->push_back(trim(out));
    return out;
}

std::vector<Unit> read_mdoc(const std::vector<std::string>& lines) {
    std::vector<Unit> units;
    std::string section;
    Unit para{Kind::prose, {}, {}, ""};
    bool glued = false;  // the last text line ended in \c
    auto flush = [&] {
        if (!para.text.s.empty() || !para.cells.empty()) units.push_back(para);
        para = Unit{Kind::prose, {}, {}, section};
        glued = false;
    };
    auto add = [&](const std::string& t, int n) {
        if (glued)
            para.text.add(t, n);
        else
            join(para.text, t, n);
    };
    bool column_list = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const int n = static_cast<int>(i) + 1;
        if (starts(l, ".\\\"")) continue;
        if (!starts(l, ".")) {
            bool g = false;
            const std::string t = unescape(l, &g);
            add(t, n);
            glued = g;
            continue;
        }
        const std::vector<std::string> words = macro_words(l.substr(1));
        if (words.empty()) continue;
        const std::string& m = words[0];
        if (m == "Sh" || m == "Ss") {
            flush();
            section.clear();
            for (std::size_t k = 1; k < words.size(); ++k) section += (k > 1 ? " " : "") + words[k];
            para.section = section;
            continue;
        }
        if (m == "Pp" || m == "El") {
            flush();
            column_list = false;
            continue;
        }
        if (m == "Bl") {
            flush();
            column_list = words.size() > 1 && words[1] == "-column";
            continue;
        }
        if (m == "Bd") {
            flush();
            Unit block{Kind::code, {}, {}, section};
            for (++i; i < lines.size() && !starts(lines[i], ".Ed"); ++i)
                block.text.add(unescape(lines[i], nullptr) + "\n", static_cast<int>(i) + 1);
            if (section == "EXAMPLES" && block.text.s.find("#include") == std::string::npos)
                block.kind = Kind::output;
            units.push_back(block);
            continue;
        }
        if (m == "It") {
            flush();
            if (column_list) {
                para.kind = Kind::row;
                render_macro(words, 1, &para.cells);
                for (const std::string& c : para.cells) join(para.text, c, n);
                flush();
            } else {
                add(render_macro(words, 1, nullptr), n);
            }
            continue;
        }
        if (m == "Dd" || m == "Dt" || m == "Os") continue;
        // A macro this reader does not know adds its arguments alone.
        add(render_macro(words, is_macro(m) ? 0 : 1, nullptr), n);
        glued = false;
    }
    flush();
    return units;
}

// --- Values ---------------------------------------------------------------------

enum class ValueKind { number, any_nan, quiet_nan };

struct Value {
    ValueKind kind = ValueKind::number;
    double v = 0;
    bool both_signs = false;  // written with ±: both signs, or the argument's
};

const char* const plus_minus = "\xC2\xB1";

bool word_at(const std::string& s, std::size_t p, const char* w) {
    const std::size_t n = std::strlen(w);
    if (s.compare(p, n, w) != 0) return false;
    const std::size_t e = p + n;
    return e == s.size() || !(std::isalnum(static_cast<unsigned char>(s[e])) || s[e] == '_');
}

bool parse_int(const std::string& s, std::size_t& p, long long* out) {
    std::size_t q = p;
    bool negative = false;
    if (q < s.size() && (s[q] == '-' || s[q] == '+')) negative = s[q++] == '-';
    if (q >= s.size() || !std::isdigit(static_cast<unsigned char>(s[q]))) return false;
    long long v = 0;
    for (; q < s.size() && std::isdigit(static_cast<unsigned char>(s[q])); ++q) {
        v = v * 10 + (s[q] - '0');
        if (v > (1LL << 40)) return false;
    }
    // Not the start of a longer word or of a decimal (a full stop may follow).
    const auto digit_at = [&](std::size_t i) {
        return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
    };
    if (q < s.size() && (std::isalpha(static_cast<unsigned char>(s[q])) || s[q] == '_'))
        return false;
    if (q < s.size() && s[q] == '.' && digit_at(q + 1)) return false;
    *out = negative ? -v : v;
    p = q;
    return true;
}

// One value without a sign; p is moved past it.
bool parse_atom(const std::string& s, std::size_t& p, Value* out) {
    if (word_at(s, p, "infinity")) {
        out->v = HUGE_VAL;
        p += 8;
        return true;
    }
    if (word_at(s, p, "NaN")) {
        out->kind = ValueKind::any_nan;
        out->v = probe::quiet_nan;
        p += 3;
        return true;
    }
    if (word_at(s, p, "quiet NaN")) {
        out->kind = ValueKind::quiet_nan;
        out->v = probe::quiet_nan;
        p += 9;
        return true;
    }
    static const struct {
        const char* name;
        double v;
    } named[] = {{"DBL_MAX", DBL_MAX}, {"DBL_MIN", DBL_MIN}};
    for (const auto& c : named)
        if (word_at(s, p, c.name)) {
            out->v = c.v;
            p += std::strlen(c.name);
            return true;
        }
    if (s.compare(p, 2, "2^") == 0) {
        std::size_t q = p + 2;
        long long k;
        if (!parse_int(s, q, &k) || k < -1074 || k > 1023) return false;
        out->v = ref::pow2(static_cast<int>(k));
        p = q;
        return true;
    }
    if (p >= s.size() || !std::isdigit(static_cast<unsigned char>(s[p]))) return false;
    std::size_t q = p;
    while (q < s.size() && std::strchr("0123456789abcdefABCDEFxXpP.+-", s[q]) != nullptr) ++q;
    const std::string number = s.substr(p, q - p);
    char* end = nullptr;
    out->v = std::strtod(number.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - number.c_str());
    if (used == 0) return false;
    // A sentence's full stop after the number is not part of it.
    std::size_t after = p + used;
    if (number[used - 1] == '.' && used > 1) --after;
    if (after < s.size() && (std::isalnum(static_cast<unsigned char>(s[after])) || s[after] == '_'))
        return false;
    p = after;
    return true;
}

// A value: a signed atom, or one atom minus or plus another (1 - 2^-53).
bool parse_value(const std::string& s, std::size_t& p, Value* out) {
    std::size_t q = p;
    const bool ticked = q < s.size() && s[q] == '`';
    if (ticked) ++q;
    if (s.compare(q, 2, "a ") == 0 && (word_at(s, q + 2, "NaN") || word_at(s, q + 2, "quiet NaN")))
        q += 2;
    Value v;
    bool negative = false;
    if (s.compare(q, 2, plus_minus) == 0) {
        v.both_signs = true;
        q += 2;
    } else if (q < s.size() && (s[q] == '+' || s[q] == '-')) {
        negative = s[q++] == '-';
    }
    if (!parse_atom(s, q, &v)) return false;
    if (negative) v.v = -v.v;
    for (const char* op : {" - ", " + "}) {
        if (v.kind != ValueKind::number || v.both_signs || s.compare(q, 3, op) != 0) continue;
        std::size_t r = q + 3;
        Value w;
        if (!parse_atom(s, r, &w) || w.kind != ValueKind::number) break;
        v.v = op[1] == '-' ? v.v - w.v : v.v + w.v;
        q = r;
        break;
    }
    if (ticked) {
        if (q >= s.size() || s[q] != '`') return false;
        ++q;
    }
    *out = v;
    p = q;
    return true;
}

// A whole string as one value.
bool value_of(const std::string& s, Value* out) {
    std::size_t p = 0;
    const std::string t = trim(s);
    return parse_value(t, p, out) && p == t.size();
}

bool int_of(const std::string& s, long long* out) {
    std::size_t p = 0;
    const std::string t = trim(s);
    return parse_int(t, p, out) && p == t.size();
}

// --- Environments ---------------------------------------------------------------

struct Environment {
    std::string name;
    R direction;
    unsigned flush;  // TAVO_FPREG_ bits
};

const Environment to_nearest{"to nearest", R::nearest, 0};

// Longest first, so that "FTZ and DAZ" is not read as FTZ.
const std::vector<Environment>& environment_names() {
    static const std::vector<Environment> names = {
        {"FTZ and DAZ", R::nearest, TAVO_FPREG_FTZ | TAVO_FPREG_DAZ},
        {"FTZ", R::nearest, TAVO_FPREG_FTZ},
        {"DAZ", R::nearest, TAVO_FPREG_DAZ},
        {"Arm's FZ", R::nearest, TAVO_FPREG_FZ},
        {"to nearest", R::nearest, 0},
        {"upward", R::upward, 0},
        {"downward", R::downward, 0},
        {"toward zero", R::toward_zero, 0},
    };
    return names;
}

// Environments at p: "under FTZ", "toward zero", "in every rounding
// direction", and after a joiner the next, "under" optional.
bool parse_environments(const std::string& s, std::size_t& p, std::vector<Environment>* out) {
    std::size_t q = p;
    bool any = false;
    for (;;) {
        std::size_t r = q;
        if (any) {
            bool joined = false;
            for (const char* j : {", or ", ", and ", " or ", " and ", ", "})
                if (s.compare(r, std::strlen(j), j) == 0) {
                    r += std::strlen(j);
                    joined = true;
                    break;
                }
            if (!joined) break;
        } else if (s.compare(r, 1, " ") == 0) {
            ++r;
        } else {
            break;
        }
        if (word_at(s, r, "in every rounding direction")) {
            for (const Environment& e : environment_names())
                if (e.flush == 0) out->push_back(e);
            q = r + std::strlen("in every rounding direction");
            any = true;
            continue;
        }
        if (s.compare(r, 6, "under ") == 0) r += 6;
        bool found = false;
        for (const Environment& e : environment_names())
            if (word_at(s, r, e.name.c_str())) {
                out->push_back(e);
                q = r + e.name.size();
                found = any = true;
                break;
            }
        if (!found) break;
    }
    if (any) p = q;
    return any;
}

// Whether this platform must have the environment: a set-up that lost it
// would otherwise pass as a platform without it.
bool required_here(const Environment& e) {
#if defined(__x86_64__) && !TAVO_FPREG_X87_DOUBLES
    return (e.flush & TAVO_FPREG_FZ) == 0;
#elif defined(__aarch64__)
    return (e.flush & (TAVO_FPREG_FTZ | TAVO_FPREG_DAZ)) == 0;
#else
    (void)e;
    return false;
#endif
}

// Why the environment cannot be made here, or "".
std::string missing_here(const Environment& e) {
    if (e.direction != R::nearest) {
        bool found = false;
        for (const probe::Direction& d : probe::directions_in_effect())
            if (d.declared == e.direction) found = true;
        if (!found) return "the arithmetic does not round " + e.name + " here";
    }
    if (e.flush == 0) return "";
#if (defined(TAVO_FPREG_X86) && !TAVO_FPREG_X87_DOUBLES) || defined(TAVO_FPREG_AARCH64) || \
    defined(TAVO_FPREG_ARM_VFP)
    if ((tavo_fpreg_flush_controls() & e.flush) != e.flush)
        return std::string(tavo_fpreg_control_name()) + " has no " + e.name + " here";
    return "";
#else
    return "no " + e.name + " that reaches double arithmetic here";
#endif
}

// Sets an environment for its life.
class InEnvironment {
public:
    explicit InEnvironment(const Environment& e)
        : saved_(tavo_fpreg_has_control() ? tavo_fpreg_control() : 0) {
        for (const probe::Direction& d : probe::directions_in_effect())
            if (d.declared == e.direction) d.set();
        if (e.flush != 0) tavo_fpreg_set_flush(e.flush);
    }
    ~InEnvironment() {
        if (tavo_fpreg_has_control()) tavo_fpreg_set_control(saved_);
        probe::set_nearest();
    }
    InEnvironment(const InEnvironment&) = delete;
    InEnvironment& operator=(const InEnvironment&) = delete;

private:
    const std::uint64_t saved_;
};

// --- Statements -----------------------------------------------------------------

struct Result {
    Value value;
    long long exponent = 0;  // tavo_frexp's
    std::vector<Environment> environments;
};

struct Statement {
    std::string file;
    int line;
    std::string text;
    bool frexp;
    Value x;
    long long n = 0;  // tavo_ldexp's power
    std::vector<Result> results;
};

struct Got {
    double v;
    int e;
    bool flush_reached;
};

Got evaluate(bool frexp, double x, long long n, const Environment& env) {
    volatile double vx = x;
    volatile int vn = static_cast<int>(n);
    volatile double result;
    int e = 0x5eed;
    bool reached = true;
    {
        InEnvironment in(env);
        if (env.flush & (TAVO_FPREG_FTZ | TAVO_FPREG_FZ))
            reached &= tavo_fpreg_flushes_results() != 0;
        if (env.flush & (TAVO_FPREG_DAZ | TAVO_FPREG_FZ))
            reached &= tavo_fpreg_flushes_operands() != 0;
        result = frexp ? tavo_frexp(vx, &e) : tavo_ldexp(vx, vn);
    }
    return {result, e, reached};
}

bool matches(const Value& want, double got) {
    switch (want.kind) {
        case ValueKind::any_nan:
            return ref::is_nan(got);
        case ValueKind::quiet_nan:
            return probe::is_quiet_nan(got);
        case ValueKind::number:
            break;
    }
    return ref::same(got, want.v);
}

std::string describe(const Value& v) {
    if (v.kind == ValueKind::quiet_nan) return "a quiet NaN";
    if (v.kind == ValueKind::any_nan) return "NaN";
    return ref::hex(v.v);
}

void check(const Statement& st) {
    const std::vector<double> signs =
        st.x.both_signs ? std::vector<double>{1.0, -1.0} : std::vector<double>{1.0};
    for (const Result& r : st.results) {
        std::vector<Environment> envs = r.environments;
        if (envs.empty()) envs.push_back(to_nearest);
        for (const Environment& env : envs) {
            const std::string why = missing_here(env);
            if (!why.empty()) {
                std::printf("%s:%d: %s: %s not evaluated: %s\n", st.file.c_str(), st.line,
                            st.text.c_str(), env.name.c_str(), why.c_str());
                if (required_here(env)) {
                    std::printf("%s:%d: but this platform must have it\n", st.file.c_str(),
                                st.line);
                    ++failures;
                }
                continue;
            }
            for (const double sign : signs) {
                const double x = sign < 0 ? -st.x.v : st.x.v;
                Value want = r.value;
                if (want.both_signs && sign < 0) want.v = -want.v;
                const Got got = evaluate(st.frexp, x, st.n, env);
                const bool ok =
                    got.flush_reached && matches(want, got.v) && (!st.frexp || got.e == r.exponent);
                char what[200];
                if (st.frexp)
                    std::snprintf(what, sizeof what,
                                  "tavo_frexp(%s) gave %s and %d, not %s and %lld",
                                  ref::hex(x).c_str(), ref::hex(got.v).c_str(), got.e,
                                  describe(want).c_str(), r.exponent);
                else
                    std::snprintf(what, sizeof what, "tavo_ldexp(%s, %lld) was %s, not %s",
                                  ref::hex(x).c_str(), st.n, ref::hex(got.v).c_str(),
                                  describe(want).c_str());
                if (!got.flush_reached) {
                    std::printf("%s:%d: %s: %s did not reach double arithmetic once set\n",
                                st.file.c_str(), st.line, st.text.c_str(), env.name.c_str());
                    ++failures;
                } else if (!ok) {
                    std::printf("%s:%d: %s: %s: %s\n", st.file.c_str(), st.line, st.text.c_str(),
                                env.name.c_str(), what);
                    ++failures;
                } else {
                    std::printf("%s:%d: %s: %s%s: as stated\n", st.file.c_str(), st.line,
                                st.text.c_str(), env.name.c_str(), sign < 0 ? " (x negative)" : "");
                }
            }
        }
    }
}

void unreadable(const std::string& file, int line, const std::string& what) {
    std::printf("%s:%d: %s\n", file.c_str(), line, what.c_str());
    ++failures;
}

// The results after "is" or "gives" at p: R [envs] (joiner R [envs])*.
bool parse_results(const std::string& s, std::size_t& p, bool frexp, std::vector<Result>* out) {
    std::size_t q = p;
    for (;;) {
        std::size_t r = q;
        if (!out->empty()) {
            bool joined = false;
            for (const char* j : {", but ", ", and ", " but ", " and ", ", "})
                if (s.compare(r, std::strlen(j), j) == 0) {
                    r += std::strlen(j);
                    joined = true;
                    break;
                }
            if (!joined) break;
        }
        Result res;
        if (!parse_value(s, r, &res.value)) break;
        if (frexp) {
            if (s.compare(r, 5, " and ") != 0) break;
            r += 5;
            std::size_t t = r;
            const bool ticked = t < s.size() && s[t] == '`';
            if (ticked) ++t;
            if (!parse_int(s, t, &res.exponent)) break;
            if (ticked && (t >= s.size() || s[t++] != '`')) break;
            r = t;
        }
        parse_environments(s, r, &res.environments);
        out->push_back(res);
        q = r;
    }
    if (out->empty()) return false;
    p = q;
    return true;
}

// The arguments of a call whose "(" is at p: up to the matching ")".
bool call_arguments(const std::string& s, std::size_t p, std::vector<std::string>* args,
                    std::size_t* end) {
    int depth = 0;
    std::string cur;
    for (std::size_t i = p; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '(') {
            if (depth++ == 0) continue;
        } else if (c == ')') {
            if (--depth == 0) {
                args->push_back(trim(cur));
                *end = i + 1;
                return true;
            }
        } else if (c == ',' && depth == 1) {
            args->push_back(trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    return false;
}

// Every call of either routine in a unit of prose: read as a statement,
// or, where its arguments are literal, an error.
int read_phrases(const std::string& file, const Unit& u) {
    const std::string& s = u.text.s;
    int read = 0;
    for (std::size_t p = s.find("tavo_"); p != std::string::npos; p = s.find("tavo_", p + 1)) {
        if (p > 0 && (std::isalnum(static_cast<unsigned char>(s[p - 1])) || s[p - 1] == '_'))
            continue;
        const bool frexp = s.compare(p, 11, "tavo_frexp(") == 0;
        if (!frexp && s.compare(p, 11, "tavo_ldexp(") != 0) continue;
        std::vector<std::string> args;
        std::size_t end;
        if (!call_arguments(s, p + 10, &args, &end)) continue;
        Statement st;
        st.file = file;
        st.line = u.text.line_at(p);
        st.frexp = frexp;
        bool literal;
        if (frexp)
            literal = (args.size() == 1 || (args.size() == 2 && starts(args[1], "&"))) &&
                      value_of(args[0], &st.x);
        else
            literal = args.size() == 2 && value_of(args[0], &st.x) && int_of(args[1], &st.n);
        if (!literal) continue;
        if (p > 0 && s[p - 1] == fn_mark) {
            unreadable(file, st.line,
                       "a call with literal arguments written with .Fn: write .Ql " +
                           s.substr(p, end - p) + " and then the value it states");
            continue;
        }
        std::size_t q = end;
        if (q < s.size() && s[q] == '`') ++q;
        const char* verb = frexp ? " gives " : " is ";
        if (s.compare(q, std::strlen(verb), verb) != 0 ||
            !parse_results(s, q += std::strlen(verb), frexp, &st.results)) {
            // tavo_frexp(3), the man page, is no call.
            if (args.size() == 1 && args[0] == "3") continue;
            unreadable(file, st.line,
                       "a call with literal arguments that states no value the checker reads "
                       "(write \"`" +
                           s.substr(p, end - p) + (frexp ? "` gives F and N" : "` is R") +
                           "\"): " + s.substr(p, std::min<std::size_t>(s.size() - p, 80)));
            continue;
        }
        for (const char c : s.substr(p, q - p))
            if (c != '`') st.text += c;
        for (const Result& r : st.results)
            if ((r.value.both_signs && !st.x.both_signs)) {
                unreadable(file, st.line, "± in a result but not in the argument: " + st.text);
                st.results.clear();
            }
        if (st.results.empty()) continue;
        check(st);
        ++read;
        p = q - 1;
    }
    return read;
}

// Splits a table cell into its items, at ", " and " or ".
std::vector<std::string> items_of(const std::string& cell) {
    std::vector<std::string> out;
    std::string rest = cell;
    for (;;) {
        std::size_t at = std::string::npos, len = 0;
        for (const char* sep : {", ", " or "}) {
            const std::size_t f = rest.find(sep);
            if (f < at) at = f, len = std::strlen(sep);
        }
        out.push_back(trim(rest.substr(0, at)));
        if (at == std::string::npos) break;
        rest = rest.substr(at + len);
    }
    return out;
}

// The leading items of a cell that are values, as parse reads them.
template <class T, class Parse>
std::vector<T> leading(const std::string& cell, Parse parse) {
    std::vector<T> out;
    for (const std::string& item : items_of(cell)) {
        T v;
        if (!parse(item, &v)) break;
        out.push_back(v);
    }
    return out;
}

// A RETURN VALUES row: x | returned | stored, each a list of values, or
// one value for every x.
int read_row(const std::string& file, const Unit& u, bool* in_table) {
    std::vector<std::string> c = u.cells;
    for (std::string& cell : c)
        if (starts(cell, "Sy ")) cell = cell.substr(3);
    if (c.size() == 3 && c[0] == "x" && c[1] == "returned" && c[2] == "stored") {
        *in_table = true;
        return 0;
    }
    const int line = u.text.line_at(0);
    if (!*in_table) {
        // Every table of results is read, or none could go stale unseen.
        if (u.section == "RETURN VALUES")
            unreadable(file, line,
                       "a table in RETURN VALUES not headed x, returned, stored: " + u.text.s);
        return 0;
    }
    if (c.size() != 3) {
        unreadable(file, line, "a row of the x, returned, stored table without three cells");
        return 0;
    }
    const std::vector<Value> xs = leading<Value>(c[0], value_of);
    const std::vector<Value> fs = leading<Value>(c[1], value_of);
    const std::vector<long long> es = leading<long long>(c[2], int_of);
    if (xs.empty() || fs.empty() || es.empty() || (fs.size() != 1 && fs.size() != xs.size()) ||
        (es.size() != 1 && es.size() != xs.size())) {
        unreadable(file, line, "a row the checker cannot read: " + u.text.s);
        return 0;
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
        Statement st;
        st.file = file;
        st.line = line;
        st.frexp = true;
        st.x = xs[i];
        Result r;
        r.value = fs[fs.size() == 1 ? 0 : i];
        r.exponent = es[es.size() == 1 ? 0 : i];
        st.results.push_back(r);
        st.text = "tavo_frexp(" + items_of(c[0])[i] + ") gives " +
                  items_of(c[1])[fs.size() == 1 ? 0 : i] + " and " +
                  items_of(c[2])[es.size() == 1 ? 0 : i];
        check(st);
    }
    return static_cast<int>(xs.size());
}

std::string printed_g(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// An example's output, line by line.
int read_output(const std::string& file, const Unit& u) {
    int read = 0;
    double f = 0;
    int e = 0;
    bool split = false;
    std::size_t start = 0;
    const std::string& s = u.text.s;
    while (start < s.size()) {
        const std::size_t nl = s.find('\n', start);
        const std::string l = s.substr(start, nl - start);
        const int line = u.text.line_at(start);
        start = nl + 1;
        std::string want = l, got;
        const std::size_t eq = l.find(" = ");
        Value x;
        long long n;
        std::vector<std::string> args;
        std::size_t end;
        if (starts(l, "back: ") && split) {
            got = "back: " + printed_g(evaluate(false, f, e, to_nearest).v);
        } else if (starts(l, "tavo_ldexp(") && call_arguments(l, 10, &args, &end) &&
                   args.size() == 2 && value_of(args[0], &x) && int_of(args[1], &n) &&
                   l.compare(end, 3, " = ") == 0) {
            got = l.substr(0, end) + " = " + printed_g(evaluate(false, x.v, n, to_nearest).v);
        } else if (eq != std::string::npos && value_of(l.substr(0, eq), &x)) {
            const Got g = evaluate(true, x.v, 0, to_nearest);
            f = g.v;
            e = g.e;
            split = true;
            got = l.substr(0, eq) + " = " + printed_g(f) + " * 2^" + std::to_string(e);
        } else {
            unreadable(file, line, "a line of the example's output the checker cannot read: " + l);
            continue;
        }
        ++read;
        if (got != want) {
            std::printf("%s:%d: the example's output says\n  %s\nbut the calls give\n  %s\n",
                        file.c_str(), line, want.c_str(), got.c_str());
            ++failures;
        } else {
            std::printf("%s:%d: the example prints %s: as stated\n", file.c_str(), line,
                        want.c_str());
        }
    }
    return read;
}

bool ends_with(const std::string& s, const char* e) {
    const std::size_t n = std::strlen(e);
    return s.size() >= n && s.compare(s.size() - n, n, e) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: doc_values FILE...\n");
        return 2;
    }
    std::printf("%s\n", probe::directions_summary().c_str());
    for (int i = 1; i < argc; ++i) {
        const std::string file = argv[i];
        const std::vector<std::string> lines = lines_of(file);
        std::vector<Unit> units;
        if (ends_with(file, ".md"))
            units = read_markdown(lines);
        else if (ends_with(file, ".h"))
            units = read_header(lines);
        else
            units = read_mdoc(lines);
        const int before = failures;
        int read = 0;
        bool in_table = false;
        for (const Unit& u : units) {
            switch (u.kind) {
                case Kind::code:
                    break;
                case Kind::output:
                    read += read_output(file, u);
                    break;
                case Kind::row:
                    read += read_row(file, u, &in_table);
                    read += read_phrases(file, u);
                    break;
                case Kind::prose:
                    in_table = false;
                    read += read_phrases(file, u);
                    break;
            }
        }
        if (read == 0) {
            unreadable(file, 0, "no statement of a value read: is this the file?");
        }
        std::printf("%s: %d statements read, %s\n", file.c_str(), read,
                    failures == before ? "as stated" : "NOT as stated");
    }
    return failures == 0 ? 0 : 1;
}
