#pragma once
// The flags of a command line, in a table: each flag is known by its name, takes a value or not,
// and is checked as it is read. `sixer` and `sixer simulate` both parse through it, so a bad line
// reads the same in both: "unknown option '--x'", "--x needs a value", "--x takes ..., not 'v'".
//
//   FlagTable flags;
//   flags.Switch({"--quiet"}, [&] { o.quiet = true; });
//   flags.Whole("--rounds", 1, 100000, [&](long long n) { o.rounds = static_cast<int>(n); });
//   const std::string error = flags.Parse(args);
#include <functional>
#include <string>
#include <vector>

namespace app {

// The offending text as a message shows it: in quotes, cut short, control bytes escaped.
std::string Quoted(const std::string& text);
// A plain decimal whole number from lo to hi ("0x10", "+3" and "3 " are not).
bool ParseWhole(const std::string& text, long long lo, long long hi, long long& out);

class FlagTable {
  public:
    // Reads a flag's value: what is wrong with it, or empty.
    using Reader = std::function<std::string(const std::string& value)>;

    // A flag without a value, under one or more names ("--help", "-h").
    void Switch(std::vector<std::string> names, std::function<void()> set);
    // A flag with a value.
    void Value(std::string name, Reader read);
    // A flag whose value is a whole number from lo to hi.
    void Whole(std::string name, long long lo, long long hi, std::function<void(long long)> set);
    // A flag whose value is a directory or file name, which must not be empty ("needs a directory").
    void Path(std::string name, std::string what, std::string& out);

    // Reads `args` in order: the first thing wrong, or empty. `given` (when not null) receives the
    // names of the flags read, as written.
    std::string Parse(const std::vector<std::string>& args, std::vector<std::string>* given = nullptr) const;

  private:
    struct Flag {
        std::vector<std::string> names;
        bool takesValue = false;
        Reader read;
    };
    std::vector<Flag> flags_;
};

}  // namespace app
