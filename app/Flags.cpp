/*
 * Holds the flag table and the value checks its flags share. Whole and Path wrap a check around
 * Value, so the table has a single kind of entry: names, whether a value follows, and a reader
 * that returns an error or an empty string. Parse walks the arguments once and stops at the first
 * error.
 */
#include "app/Flags.h"

#include <algorithm>
#include <charconv>

#include "engine/persist/JsonText.h"

namespace app {

std::string Quoted(const std::string& text) {
    return "'" + engine::Printable(text) + "'";
}

bool ParseWhole(const std::string& text, long long lo, long long hi, long long& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    long long n = 0;
    auto [ptr, ec] = std::from_chars(begin, end, n);
    // Requiring ptr to reach the end refuses trailing text such as "12x". Numbers too big for long
    // long fail through ec, and out is left alone on failure.
    if (ec != std::errc() || ptr != end || n < lo || n > hi) return false;
    out = n;
    return true;
}

void FlagTable::Switch(std::vector<std::string> names, std::function<void()> set) {
    flags_.push_back({std::move(names), false, [set = std::move(set)](const std::string&) {
                          set();
                          return std::string();
                      }});
}

void FlagTable::Value(std::string name, Reader read) {
    flags_.push_back({{std::move(name)}, true, std::move(read)});
}

void FlagTable::Whole(std::string name, long long lo, long long hi, std::function<void(long long)> set) {
    Value(name, [name, lo, hi, set = std::move(set)](const std::string& v) {
        long long n = 0;
        if (!ParseWhole(v, lo, hi, n))
            return name + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", not " + Quoted(v);
        set(n);
        return std::string();
    });
}

// The table keeps a reference to out, which must outlive every Parse call.
void FlagTable::Path(std::string name, std::string what, std::string& out) {
    Value(name, [name, what = std::move(what), &out](const std::string& v) {
        if (v.empty()) return name + " needs " + what;
        out = v;
        return std::string();
    });
}

// Setters run as the flags are read, so a repeated flag takes its last value, and flags before an
// error stay applied.
std::string FlagTable::Parse(const std::vector<std::string>& args, std::vector<std::string>* given) const {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto flag = std::find_if(flags_.begin(), flags_.end(), [&](const Flag& f) {
            return std::find(f.names.begin(), f.names.end(), a) != f.names.end();
        });
        if (flag == flags_.end()) return "unknown option " + Quoted(a);
        if (flag->takesValue && i + 1 >= args.size()) return a + " needs a value";
        // The next argument is taken as the value whatever it looks like: "--log --quiet" logs to
        // a file named --quiet.
        const std::string error = flag->read(flag->takesValue ? args[++i] : std::string());
        if (!error.empty()) return error;
        if (given) given->push_back(a);
    }
    return {};
}

}  // namespace app
