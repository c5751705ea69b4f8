// Fails on mutable state that outlives every object of the program: a variable at
// namespace scope (named or anonymous namespace, `static`, `inline`, `thread_local`)
// that is not const, a function-local `static` or `thread_local` that is not const,
// and an `inline static` data member that is not const.
//   check_globals <src dir> [<allowed state>]
// Each finding names the file, the line and the allow-list key, for example
//   src/game/trade.cpp:19: g_neighbours: mutable variable at namespace scope [game/trade.cpp:g_neighbours]
// The allowed state lists "path:name  reason" lines for the state that is process-wide
// on purpose (constant tables built on first use, caches, the records of process-wide
// devices, the logger). A function-local static is keyed "function()::name". A listed
// entry that no longer occurs is a finding too, so the list cannot go stale.
//
// The reader is a heuristic C++ tokenizer, not a compiler: comments, strings and
// character literals are dropped first, then the text is cut at `;`, `{` and `}` and
// each piece is read with the kind of the scope it sits in (namespace, class body,
// function body, initializer), so locals, members, function declarations, aliases and
// `extern` declarations are told apart from definitions of variables.
//
// It was a CMake script once, and reads as that script did, pattern for pattern: the
// patterns below are written as CMake's regular expressions (`.` takes a line break
// too, a backslash in brackets is itself) and translated once; a replacement searches
// again from the end of the last match, where `^` matches again, as CMake's does.
// Only the tokenizer and the cut into pieces are written out by hand.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Characters that would have upset CMake lists were swapped for control characters;
// the patterns still name them so.
const std::string SEMI = "\x01";
const std::string LB = "\x02";
const std::string RB = "\x03";
const std::string CONT = "\x04";
const std::string TARGS = "\x06";
const std::string NW = "[^A-Za-z0-9_]";
const std::string S = "[ \t\n]";

// A CMake regular expression as an ECMAScript one.
std::string translate(const std::string& cm) {
    std::string out;
    for (std::size_t i = 0; i < cm.size(); ++i) {
        const char c = cm[i];
        if (c == '\\' && i + 1 < cm.size()) {
            out += c;
            out += cm[++i];
        } else if (c == '.') {
            out += "[\\s\\S]";
        } else if (c == '[') {
            out += c;
            std::size_t j = i + 1;
            if (j < cm.size() && cm[j] == '^') out += cm[j++];
            if (j < cm.size() && cm[j] == ']') out += "\\]", ++j;
            for (; j < cm.size() && cm[j] != ']'; ++j) {
                if (cm[j] == '\\' || cm[j] == '[') out += '\\';
                out += cm[j];
            }
            out += ']';
            i = j;
        } else {
            out += c;
        }
    }
    return out;
}

// A pattern whose every alternative starts with `^` can only match where the search
// starts: it is tried there alone instead of at every position.
bool anchored(const std::string& cm) {
    int depth = 0;
    bool in_bracket = false;
    bool alternative_start = true;
    for (std::size_t i = 0; i < cm.size(); ++i) {
        const char c = cm[i];
        if (alternative_start) {
            if (c != '^') return false;
            alternative_start = false;
        }
        if (in_bracket) {
            if (c == ']') in_bracket = false;
        } else if (c == '\\') {
            ++i;
        } else if (c == '[') {
            in_bracket = true;
            if (i + 1 < cm.size() && cm[i + 1] == '^') ++i;
            if (i + 1 < cm.size() && cm[i + 1] == ']') ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (c == '|' && depth == 0) {
            alternative_start = true;
        }
    }
    return !cm.empty();
}

struct Pattern {
    std::regex re;
    std::regex_constants::match_flag_type flags;
};

// Patterns are compiled once, keyed by their CMake text.
const Pattern& rx(const std::string& cm) {
    static std::unordered_map<std::string, Pattern> made;
    auto it = made.find(cm);
    if (it == made.end())
        it = made.emplace(cm, Pattern{std::regex(translate(cm), std::regex::ECMAScript),
                                      anchored(cm) ? std::regex_constants::match_continuous
                                                   : std::regex_constants::match_default})
                 .first;
    return it->second;
}

// `if(s MATCHES re)`; the groups go to `m` when it is given.
bool matches(const std::string& s, const std::string& re, std::smatch* m = nullptr) {
    std::smatch local;
    const Pattern& p = rx(re);
    return std::regex_search(s, m ? *m : local, p.re, p.flags);
}

// `string(REGEX REPLACE re fmt out s)`: each search starts at the end of the last
// match, as a string of its own (so `^` matches there too).
std::string replace_re(const std::string& s, const std::string& re, const std::string& fmt) {
    const Pattern& p = rx(re);
    std::string out;
    std::size_t base = 0;
    std::smatch m;
    while (base <= s.size()) {
        auto from = s.begin() + static_cast<std::ptrdiff_t>(base);
        if (!std::regex_search(from, s.end(), m, p.re, p.flags)) break;
        if (m.length(0) == 0) break;  // none of our patterns matches nothing
        out.append(from, m[0].first);
        out += m.format(fmt);
        base = static_cast<std::size_t>(m[0].second - s.begin());
    }
    out.append(s, std::min(base, s.size()));
    return out;
}

std::string replace_str(std::string s, const std::string& from, const std::string& to) {
    std::size_t at = 0;
    while ((at = s.find(from, at)) != std::string::npos) {
        s.replace(at, from.size(), to);
        at += to.size();
    }
    return s;
}

std::string strip(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

long count(const std::string& s, char c) { return static_cast<long>(std::count(s.begin(), s.end(), c)); }

bool ident_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool ident_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of a quoted literal opened at `at`, or npos when it does not close on its line.
std::size_t literal_end(const std::string& t, std::size_t at) {
    const char q = t[at];
    for (std::size_t i = at + 1; i < t.size(); ++i) {
        if (t[i] == q) return i + 1;
        if (t[i] == '\\') {
            if (i + 1 >= t.size()) return std::string::npos;
            ++i;
        } else if (t[i] == '\n') {
            return std::string::npos;
        }
    }
    return std::string::npos;
}

// Code without comments, literals and preprocessor lines; line breaks are kept.
// The tokens: a run of code (numbers keep their digit separators, identifiers their
// digits, so `u8'x'` and `1'000` are told apart), a string, a character literal, a
// comment or a lone slash; a quote that opens nothing is dropped.
std::string strip_code(std::string text) {
    text = replace_str(std::move(text), ";", SEMI);
    text = replace_str(std::move(text), "[", LB);
    text = replace_str(std::move(text), "]", RB);
    std::string code = "\n";
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = literal_end(text, i);
            if (end == std::string::npos) {
                ++i;
                continue;
            }
            code += " 0 ";
            i = end;
        } else if (c == '/') {
            if (i + 1 < n && text[i + 1] == '*') {
                const std::size_t end = text.find("*/", i + 2);
                if (end != std::string::npos) {
                    code += ' ';
                    for (std::size_t j = i; j < end + 2; ++j)
                        if (text[j] == '\n') code += '\n';
                    i = end + 2;
                    continue;
                }
            } else if (i + 1 < n && text[i + 1] == '/') {
                while (i < n && text[i] != '\n') ++i;
                continue;
            }
            code += '/';
            ++i;
        } else {
            // a run of code
            const std::size_t from = i;
            while (i < n) {
                const char r = text[i];
                if (ident_start(r)) {
                    while (i < n && ident_char(text[i])) ++i;
                } else if (r >= '0' && r <= '9') {
                    ++i;
                    while (i < n) {
                        if (ident_char(text[i]) || text[i] == '.') {
                            ++i;
                        } else if (text[i] == '\'' && i + 1 < n && ident_char(text[i + 1])) {
                            i += 2;
                        } else {
                            break;
                        }
                    }
                } else if (r == '/' || r == '"' || r == '\'') {
                    break;
                } else {
                    ++i;
                }
            }
            code.append(text, from, i - from);
        }
    }
    // A directive continued over several lines becomes one line, its breaks moved in front.
    code = replace_str(std::move(code), "\\\n", CONT + "\n");
    if (code.find(CONT) != std::string::npos) {
        while (matches(code, "\n[ \t]*#[^\n" + CONT + "]*" + CONT + "\n"))
            code = replace_re(code, "(\n[ \t]*#[^\n" + CONT + "]*)" + CONT + "(\n)", "$2$1");
    }
    // each directive line goes, its break kept
    std::string kept;
    kept.reserve(code.size());
    for (std::size_t at = 0; at < code.size();) {
        if (code[at] == '\n') {
            std::size_t j = at + 1;
            while (j < code.size() && (code[j] == ' ' || code[j] == '\t')) ++j;
            if (j < code.size() && code[j] == '#') {
                kept += '\n';
                at = code.find('\n', j);
                if (at == std::string::npos) at = code.size();
                continue;
            }
        }
        kept += code[at++];
    }
    code = std::move(kept);
    code = replace_str(std::move(code), CONT, "");
    code = replace_str(std::move(code), "\\", "");
    return code;
}

struct Decl {
    std::string kind = "skip";  // skip | type | function | variable
    std::string name;           // the declared name (qualified when written so)
    bool is_mutable = false;    // nothing makes the variable const
    std::string spec;           // the specifiers in front of the name
    bool init = false;          // the piece ends in a constructor's member-initializer list
    bool is_class = false;      // a struct, class or union (not an enum)
};

// Reads one declaration piece (the text before a `;` or `{`). An alias of a const
// type, `using name = const ...`, goes to `const_aliases`: its variables are const too.
Decl read_decl(const std::string& text, const std::string& delim, std::vector<std::string>& const_aliases) {
    Decl r;
    std::smatch m;
    std::string h = text;
    // attributes, alignment, compiler attributes
    h = replace_re(h, LB + LB + "[^" + LB + RB + "]*" + RB + RB, " ");
    h = replace_re(h, "(alignas|__attribute__|__declspec)" + S + "*\\((\\((\\([^()]*\\)|[^()])*\\)|[^()])*\\)", " ");
    // `extern "C"` in front of a definition; alone it declares what is defined elsewhere
    bool extern_c = false;
    if (matches(h, "^" + S + "*extern" + S + "+0" + S)) {
        h = replace_re(h, "^" + S + "*extern" + S + "+0", "");
        extern_c = true;
    }
    // operators and trailing returns, so their symbols are not read as `=`, `(` or `<`
    h = replace_re(h, "operator" + S + "*\\(" + S + "*\\)", "operator_call");
    h = replace_re(h, "operator" + S + "*[-+*/%^&|~!=<>," + LB + RB + "]+", "operator_sym");
    h = replace_str(std::move(h), "->", " ARROW ");
    // template argument lists fold to one mark, innermost first
    for (int i = 0; i <= 8; ++i) {
        if (!matches(h, "<[^<>]*>")) break;
        h = replace_re(h, "<[^<>]*>", TARGS);
    }
    h = replace_re(h, "(decltype|typeof|sizeof|alignof|noexcept)" + S + "*\\([^()]*\\)", "$1_");
    h = replace_re(h, "^" + S + "*((template" + S + "*" + TARGS + "|export|extern" + S + "+template)" + S + "*)+", "");
    h = strip(h);
    bool analyse = false;
    if (h.empty() || matches(h, "^(using|typedef|static_assert|namespace|friend|extern|concept|asm|template|module|"
                                "import|requires)(" + NW + "|$)")) {
        r.kind = "skip";
        if (matches(h, "^using" + S + "+([A-Za-z_][A-Za-z0-9_]*)" + S + "*=" + S + "*(const|constexpr)" + NW, &m))
            const_aliases.push_back(m[1].str());
    } else if (matches(h, "^(struct|class|union|enum)" + S) && !matches(h, "=|\\(")) {
        // a type's head or forward declaration
        r.kind = "type";
        if (matches(h, "^(struct|class|union)")) r.is_class = true;
        if (matches(h, "^(struct|class|union|enum)" + S + "+(class" + S + "+|struct" + S + "+)?([A-Za-z_][A-Za-z0-9_:]*)", &m))
            r.name = m[3].str();
    } else {
        analyse = true;
    }
    if (analyse) {
        const std::size_t paren_at = h.find('(');
        const long paren = paren_at == std::string::npos ? -1 : static_cast<long>(paren_at);
        // the first `=` that is an initializer, not a comparison
        const std::string h_eq = replace_re(h, "==|!=|<=|>=", "~~");
        const std::size_t eq_at = h_eq.find('=');
        const long eq = eq_at == std::string::npos ? -1 : static_cast<long>(eq_at);
        if (paren >= 0 && (eq < 0 || paren < eq)) {
            const std::string before = h.substr(0, paren_at);
            const std::string after = h.substr(paren_at + 1);
            const long n_open = count(h, '(');
            const long n_close = count(h, ')');
            std::string first_arg = replace_re(after, "[,)=].*", "");
            // a brace after a default argument's `=` (`Point by = Point{`) is still the head
            const std::string after_eq = replace_re(after, "==|!=|<=|>=", "~~");
            // `Type::Type(...) : member{` - the brace opens a member's initializer, not the body
            const std::string h_colon = replace_str(h, "::", "..");
            first_arg = strip(first_arg);
            if (matches(before, S + "*$") &&
                matches(h, "^[^(]*\\(" + S + "*[*&]+" + S + "*([A-Za-z_][A-Za-z0-9_]*)" + S + "*\\)", &m)) {
                // a pointer to a function: the name sits in the first parentheses
                r.kind = "variable";
                r.name = m[1].str();
                r.spec = replace_re(h, "\\(.*", "");
            } else if (!matches(before, "[A-Za-z_][A-Za-z0-9_:~]*" + S + "*$")) {
                r.kind = "skip";
            } else if (!matches(before, "[A-Za-z0-9_" + TARGS + "*&]" + S + "*[*&]*" + S + "*[A-Za-z_~][A-Za-z0-9_:~]*" + S + "*$") ||
                       matches(before, "^" + S + "*[A-Za-z_][A-Za-z0-9_:]*" + S + "*$")) {
                // a single name before the parentheses: a constructor or a macro's use, not a variable
                r.kind = "function";
                r.name = strip(before);
                if (matches(h_colon, "\\)[^:]*:")) r.init = true;
            } else if (matches(first_arg, "^(nullptr|true|false|this)$") ||
                       !matches(first_arg, "^$|^(" + TARGS + "|[A-Za-z_:.]|" + LB + "|" + RB + "|[ \t\n&*]|[0-9]|\\(" + S + "*[*&])*$") ||
                       matches(first_arg, "^[0-9]") ||
                       (delim == "{" && n_open > n_close && !matches(after_eq, "=") && !matches(h_colon, "\\)[^:]*:"))) {
                // parentheses holding an expression: a variable built by a constructor
                r.kind = "variable";
                r.name = matches(before, "([A-Za-z_][A-Za-z0-9_:]*)" + S + "*$", &m) ? m[1].str() : "";
                r.spec = replace_re(before, "[A-Za-z_][A-Za-z0-9_:]*" + S + "*$", "");
            } else {
                r.kind = "function";
                r.name = matches(before, "([A-Za-z_~][A-Za-z0-9_:~]*)" + S + "*$", &m) ? m[1].str() : "";
                if (matches(h_colon, "\\)[^:]*:")) r.init = true;
            }
        } else {
            std::string d = eq >= 0 ? h.substr(0, eq_at) : h;
            d = replace_re(d, "(" + LB + "[^" + LB + RB + "]*" + RB + "|" + S + ")+$", "");
            d = replace_re(d, ",.*", "");
            if (matches(d, "^(.*[^A-Za-z0-9_:~])([A-Za-z_][A-Za-z0-9_:]*)$", &m)) {
                r.spec = m[1].str();
                r.name = m[2].str();
                if (matches(r.spec, "[A-Za-z0-9_" + TARGS + "*&]") &&
                    !matches(r.name, "^(public|private|protected|return|else|do|goto|throw|case|co_return|co_yield|delete|new)$"))
                    r.kind = "variable";
            }
        }
    }
    if (r.kind == "variable" && extern_c && !matches(h, "=")) r.kind = "skip";
    if (r.kind == "variable") {
        r.is_mutable = true;
        bool const_alias = false;
        for (const std::string& a : const_aliases)
            if (matches(r.spec, "(^|" + NW + ")" + a + "(" + NW + "|$)")) const_alias = true;
        if (const_alias || matches(r.spec, "(^|" + NW + ")constexpr(" + NW + "|$)")) {
            r.is_mutable = false;
        } else if (matches(r.spec, "(^|" + NW + ")const(" + NW + "|$)")) {
            // `const T* p` can still be pointed elsewhere; `T* const p` cannot
            const std::string after_const = replace_re(r.spec, ".*(^|" + NW + ")const(" + NW + "|$)", "");
            if (!matches(after_const, "\\*")) r.is_mutable = false;
        }
    }
    return r;
}

// How many parentheses of `text` are still open at its end.
long open_parens(const std::string& text) { return count(text, '(') - count(text, ')'); }

// The line of `name` in `text`, which starts at line `first`.
long line_of(const std::string& text, const std::string& name, long first) {
    std::string head = replace_re(text, "=.*", "");
    std::smatch m;
    if (matches(head, "^(.*[^A-Za-z0-9_:])" + name + "(" + NW + "|$)", &m))
        head = m[1].str();
    else
        head = replace_re(text, "[^ \t\n].*", "");
    return first + count(head, '\n');
}

struct Finding {
    std::string key;
    long line;
    std::string what;
};

// The end of a lambda's head: its captures, parameters or trailing return type.
const std::string lambda_end = "(\\)|" + RB + "|mutable|noexcept|->" + S + "*[A-Za-z_:<>]+)" + S + "*$";

// The state of one scan. Each open brace has a kind: N a namespace (or `extern "C"`
// block), C a class body, F a function or lambda body, I an initializer or enumerator
// list. In N and C the state says where the current declaration stands: `start` (its
// head is next), `cont` (read already, runs on to its `;`), `type` (after a class body,
// before its `;`), `params` (braces in default arguments) and `init` (a constructor's
// member initializers); `acc` gathers a head that braces cut into pieces. What a depth
// held stays when the scan leaves it, and is found there when it comes back (as the
// script's variables named by depth were).
struct Scan {
    long d = 0;
    std::map<long, std::string> kind, fn, state, cls, acc, ctor;
    std::map<long, long> acc_line;
    std::map<long, bool> type_const;
    std::string cur;

    void push(const std::string& k, const std::string& f) {
        ++d;
        kind[d] = k;
        fn[d] = f;
    }
    // The scope of a brace inside an expression: a lambda's body or more initializer.
    void push_braced(const std::string& f) { push(matches(cur, lambda_end) ? "F" : "I", f); }
};

std::vector<Finding> scan(const std::string& rel, const std::string& code) {
    std::vector<Finding> found;
    std::vector<std::string> const_aliases;
    Scan s;
    s.kind[0] = "N";
    s.state[0] = "start";
    s.fn[0] = "";
    s.cls[0] = "";
    std::string t;
    long line = 0;  // the line the pending text starts on (the code starts with an added break)
    long next_line = 0;
    auto is_delim = [](char c) { return c == SEMI[0] || c == '{' || c == '}'; };
    std::size_t i = 0;
    while (i < code.size()) {
        if (!is_delim(code[i])) {
            std::size_t j = i;
            while (j < code.size() && !is_delim(code[j])) ++j;
            t = code.substr(i, j - i);
            line = next_line;
            next_line += count(t, '\n');
            i = j;
            continue;
        }
        const std::string p(1, code[i++]);
        s.cur = t;
        t.clear();
        const long d = s.d;
        const std::string k = s.kind[d];
        std::string& cur = s.cur;
        if (k == "F") {
            // a function body: only its statics and thread_locals live on
            if (matches(cur, "^" + S + "*((static|thread_local|__thread|inline|constexpr|constinit|const|volatile)" + S + "+)+") &&
                matches(cur, "^" + S + "*[a-z_ \t\n]*(static|thread_local|__thread)" + S)) {
                const Decl decl = read_decl(cur, p, const_aliases);
                if (decl.kind == "variable" && decl.is_mutable)
                    found.push_back({rel + ":" + s.fn[d] + "()::" + decl.name, line_of(cur, decl.name, line),
                                     decl.name + ": mutable function-local static"});
            }
            if (p == "{")
                s.push("F", s.fn[d]);
            else if (p == "}")
                --s.d;
            continue;
        }
        if (k == "I") {
            // an initializer or enumerator list; a lambda's body inside it is a function body
            if (p == "{")
                s.push_braced(s.fn[d]);
            else if (p == "}")
                --s.d;
            continue;
        }
        // namespace scope (N) or a class body (C)
        std::string st = s.state[d];
        if ((st == "params" || st == "init") && p != "}") {
            // a head still open: default arguments in braces, or a constructor's
            // member initializers; `name{` or a brace inside parentheses opens one
            // more, `) {` or `} {` the body
            s.acc[d] += cur;
            const long open = open_parens(s.acc[d]);
            if (p == "{" && (open > 0 || (st == "init" && matches(cur, "[A-Za-z0-9_>]" + S + "*$")))) {
                s.acc[d] += " 0 ";
                s.push("I", s.ctor[d]);
                continue;
            }
            s.state[d] = "start";
            if (st == "init") {
                if (p == "{") s.push("F", s.ctor[d]);
                continue;
            }
            // the whole head is read once more, as written in one piece
            cur = s.acc[d];
            line = s.acc_line[d];
            st = "start";
        }
        if (p == "}") {
            --s.d;
        } else if (st == "cont") {
            if (p == "{")
                s.push_braced(s.fn[d]);
            else
                s.state[d] = "start";
        } else if (st == "type") {
            // after a type's body: `} name;` or `} name{...};` also declares a variable of that type
            s.state[d] = "start";
            std::smatch m;
            if (k == "N" && !s.type_const[d] && matches(cur, "^" + S + "*[*&]*" + S + "*([A-Za-z_][A-Za-z0-9_]*)", &m)) {
                const std::string name = m[1].str();
                found.push_back({rel + ":" + name, line_of(cur, name, line), name + ": mutable variable at namespace scope"});
            }
            if (p == "{") {
                s.state[d] = "cont";
                s.push("I", s.fn[d]);
            }
        } else if (k == "C" && p == SEMI && !matches(cur, "static|thread_local")) {
            // a plain member or a member function's declaration
        } else {
            std::string h = cur;
            if (k == "C") h = replace_re(h, "^(" + S + "*(public|private|protected)" + S + "*:)+", "");
            if (p == "{" && k == "N" &&
                matches(h, "^" + S + "*((inline" + S + "+)?namespace(" + S + "+[A-Za-z_:]+)?|extern(" + S + "+0)?)" + S + "*$")) {
                s.push("N", "");
                s.state[s.d] = "start";
                continue;
            }
            // The common head `type name(parameters) qualifiers {` is a function body
            // without a closer reading.
            const std::string quick = replace_str(h, "::", "..");
            std::smatch m;
            if (p == "{" && matches(quick, "^[^=:<>()" + LB + RB + "]*\\([^=:<>(){}" + LB + RB + "]*\\)[ \t\nA-Za-z_]*$") &&
                !matches(quick, "(^|" + NW + ")(alignas|__attribute__|decltype|operator|requires|struct|class|union|enum|namespace|extern)(" + NW + "|$)") &&
                matches(quick, "[A-Za-z0-9_*&]" + S + "+[*&]*([A-Za-z_~][A-Za-z0-9_.~]*)" + S + "*\\(", &m)) {
                std::string name = replace_str(m[1].str(), "..", "::");
                if (k == "C") name = s.cls[d] + "::" + name;
                s.push("F", name);
                continue;
            }
            const Decl decl = read_decl(h, p, const_aliases);
            const std::string where = k == "C" ? s.cls[d] + "::" : "";
            if (p == "{" && decl.kind == "function") {
                const long open = open_parens(cur);
                if (open > 0 || decl.init) {
                    // the head goes on after this brace (see above)
                    s.state[d] = decl.init ? "init" : "params";
                    s.acc[d] = cur;
                    s.acc_line[d] = line;
                    s.ctor[d] = where + decl.name;
                    if (open > 0 || matches(cur, "[A-Za-z0-9_>]" + S + "*$")) {
                        s.acc[d] += " 0 ";
                        s.push("I", s.ctor[d]);
                        continue;
                    }
                    // `Type(...) : base(x) {`: this brace is the body
                    s.state[d] = "start";
                }
            }
            if (decl.kind == "variable" && decl.is_mutable) {
                if (k == "N") {
                    found.push_back({rel + ":" + decl.name, line_of(cur, decl.name, line),
                                     decl.name + ": mutable variable at namespace scope"});
                } else if (matches(decl.spec, "(^|" + NW + ")(static|thread_local)(" + NW + "|$)") &&
                           matches(decl.spec, "(^|" + NW + ")inline(" + NW + "|$)")) {
                    // an `inline static` member is its own definition; a plain one is defined
                    // at namespace scope, where it is found
                    found.push_back({rel + ":" + where + decl.name, line_of(cur, decl.name, line),
                                     decl.name + ": mutable static data member"});
                }
            }
            if (p == "{") {
                if (decl.kind == "type" && decl.is_class) {
                    s.state[d] = "type";
                    s.type_const[d] = matches(h, "(^|" + NW + ")(const|constexpr)" + NW);
                    s.push("C", "");
                    s.state[s.d] = "start";
                    s.cls[s.d] = decl.name;
                } else if (decl.kind == "function") {
                    s.push("F", where + decl.name);
                } else {
                    s.state[d] = "cont";
                    s.push_braced(where + decl.name);
                }
            }
        }
    }
    if (s.d != 0)
        found.push_back({rel + ":", 0,
                         "braces do not balance (depth " + std::to_string(s.d) + " at the end); the file could not be read"});
    return found;
}

bool read_file(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: check_globals <src dir> [<allowed state>]\n";
        return 2;
    }
    const fs::path src = fs::absolute(argv[1]).lexically_normal();
    if (!fs::is_directory(src)) {
        std::cerr << "check_globals: " << src.string() << " is not a folder\n";
        return 2;
    }
    // The allow-list is named from the folder that holds the source tree.
    const fs::path tree = src.parent_path();
    const std::string src_name = src.filename().string();
    std::string allow_shown;
    std::vector<std::string> allowed;
    long findings = 0;
    if (argc == 3) {
        const fs::path allow = fs::absolute(argv[2]).lexically_normal();
        allow_shown = allow.lexically_relative(tree).string();
        std::string text;
        if (fs::exists(allow) && !read_file(allow, text)) {
            std::cerr << "check_globals: cannot read " << allow.string() << "\n";
            return 2;
        }
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            line = strip(line);
            if (line.empty() || line[0] == '#') continue;
            const std::size_t gap = line.find_first_of(" \t");
            if (gap == std::string::npos) {
                std::cerr << allow_shown << ": '" << line << "' gives no reason (say why this state is process-wide)\n";
                ++findings;
            }
            allowed.push_back(line.substr(0, gap));
        }
    }

    std::vector<std::string> sources;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string ext = e.path().extension().string();
        if (ext == ".cpp" || ext == ".hpp" || ext == ".h" || ext == ".c")
            sources.push_back(e.path().lexically_relative(src).generic_string());
    }
    std::sort(sources.begin(), sources.end());

    std::vector<std::string> used;
    long allowed_found = 0;
    for (const std::string& rel : sources) {
        std::string text;
        if (!read_file(src / rel, text)) {
            std::cerr << src_name << "/" << rel << ": cannot be read\n";
            ++findings;
            continue;
        }
        for (const Finding& f : scan(rel, strip_code(std::move(text)))) {
            if (std::find(allowed.begin(), allowed.end(), f.key) != allowed.end()) {
                used.push_back(f.key);
                ++allowed_found;
                continue;
            }
            std::cerr << src_name << "/" << rel << ":" << f.line << ": " << f.what << " [" << f.key << "]\n";
            ++findings;
        }
    }
    // A stale allowance would let the next variable of that name in through.
    for (const std::string& entry : allowed) {
        if (std::find(used.begin(), used.end(), entry) == used.end()) {
            std::cerr << allow_shown << ": '" << entry << "' no longer occurs (remove it)\n";
            ++findings;
        }
    }
    if (findings > 0) {
        std::cerr << "check_globals: " << findings << " finding(s)\n";
        return 1;
    }
    std::cout << "check_globals: no unlisted mutable state (" << allowed.size() << " allowed name(s), " << allowed_found
              << " place(s))\n";
    return 0;
}
