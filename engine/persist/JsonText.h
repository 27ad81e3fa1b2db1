#pragma once
// Reading and writing JSON text without letting any of the library's exceptions out.
//
//   JsonError error;
//   if (!ReadJsonText(text, JsonComments::Allowed, [&](const nlohmann::json& doc) { Read(doc); }, error))
//       Fail(error.line, error.column, error.message);
//
// Every failure of the text (a syntax error, a number too large for a double, a text that is not
// UTF-8, brackets nested more than kMaxJsonDepth deep, a key twice in one object) gives the line and
// column of the offending character (from 1) and what is wrong.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class JsonComments { Refused, Allowed };

// The deepest nesting of arrays and objects a document may have: the game's own files need five
// levels; a bound keeps the library's recursive writer (messages, saves) off the end of the stack.
inline constexpr size_t kMaxJsonDepth = 64;

struct JsonError {
    size_t line = 0, column = 0;  // 0 when the failure has no place in the text
    std::string message;
};

// Parses `text` and hands the document to `read`. False when the text is not JSON, or when the
// library threw while `read` looked at the document (a value taken as the wrong type): that is
// reported too, with line and column 0, instead of ending the game.
bool ReadJsonText(std::string_view text, JsonComments comments,
                  const std::function<void(const nlohmann::json&)>& read, JsonError& error);

// Writing: `doc` as text, keys in the order they were set (ordered_json) and `indent` spaces a level;
// bytes that are not UTF-8 are replaced rather than failing the whole document. Non-finite numbers
// are written as null.
std::string DumpJson(const nlohmann::ordered_json& doc, int indent = 2);
std::string DumpJson(const nlohmann::json& doc, int indent = 2);  // keys sorted
// `v` rounded to `digits` significant digits (as printf's %.*g writes it), or to `decimals` places
// (%.*f), for documents whose numbers keep a written precision: a whole number that printf writes
// without a point stays a JSON integer ("1", not "1.0").
nlohmann::ordered_json RoundedJsonNumber(double v, int digits);
nlohmann::ordered_json FixedJsonNumber(double v, int decimals);

// A value as a message may quote it: its JSON text cut to about `limit` bytes (never the whole of a
// huge value), escaped as Printable does.
std::string JsonExcerpt(const nlohmann::json& value, size_t limit = 40);

// `text` cut to about `limit` bytes, with control and non-ASCII bytes written as \xNN, for quoting
// a user's text in a message.
std::string Printable(std::string_view text, size_t limit = 60);

}  // namespace engine
