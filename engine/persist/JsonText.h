#pragma once
// Parsing JSON text without letting any of the library's exceptions out.
//
//   nlohmann::json doc;
//   JsonError error;
//   if (!ParseJsonText(text, JsonComments::Allowed, doc, error)) Fail(error.line, error.column, error.message);
//
// Every failure (a syntax error, a number too large for a double, a text that is not UTF-8) gives
// the line and column of the offending character (from 1) and what is wrong.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class JsonComments { Refused, Allowed };

struct JsonError {
    size_t line = 0, column = 0;
    std::string message;
};

bool ParseJsonText(std::string_view text, JsonComments comments, nlohmann::json& out, JsonError& error);

// `text` cut to about `limit` bytes, with control and non-ASCII bytes written as \xNN, for quoting
// a user's text in a message.
std::string Printable(std::string_view text, size_t limit = 60);

}  // namespace engine
