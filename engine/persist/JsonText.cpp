/*
 * Parses JSON text into a tree and formats values back into text, reporting the library's
 * exceptions as return values. The parse handler stores the first failure as a byte offset and a
 * message; the offset then becomes a line and column, and the message loses its prefixes. The
 * number helpers print a double with printf and read it back to fix its precision.
 */
#include "engine/persist/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

using json = nlohmann::json;

// The library's tree builder, with its failure kept instead of thrown.
class QuietDomParser : public nlohmann::detail::json_sax_dom_parser<json> {
  public:
    explicit QuietDomParser(json& root) : json_sax_dom_parser(root, false) {}

    // Hides the base class's handler instead of overriding a virtual one, so the parser must be
    // given this type. Returning false stops the parse at the first failure.
    bool parse_error(size_t position, const std::string&, const nlohmann::detail::exception& e) {
        failed = true;
        where = position;
        message = e.what();
        return false;
    }

    bool failed = false;
    size_t where = 0;
    std::string message;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." says the
// position twice and its tag says nothing: keep what follows.
std::string Detail(std::string message) {
    if (const size_t tag = message.find("] "); tag != std::string::npos) message.erase(0, tag + 2);
    if (message.rfind("parse error at line ", 0) == 0) {
        if (const size_t colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
    }
    return message;
}

void Locate(std::string_view text, size_t offset, JsonError& error) {
    offset = std::min(offset, text.size());
    error.line = 1;
    error.column = 1;
    for (size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++error.line;
            error.column = 1;
        } else {
            ++error.column;
        }
    }
}

}  // namespace

bool ReadJsonText(std::string_view text, JsonComments comments, const std::function<void(const json&)>& read,
                  JsonError& error) {
    json root;
    QuietDomParser sax(root);
    try {
        const bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true,
                                        comments == JsonComments::Allowed);
        if (ok && !sax.failed) {
            // A separate try keeps the callback's failures apart from parse failures: they have no
            // position in the text. Exceptions of other types pass through to the caller.
            try {
                read(root);
            } catch (const json::exception& e) {
                error.line = error.column = 0;
                error.message = Detail(e.what());
                return false;
            }
            return true;
        }
    } catch (const json::exception& e) {
        // Not expected with a quiet parser; reported the same way all the same.
        Locate(text, text.size(), error);
        error.message = Detail(e.what());
        return false;
    }
    // The position counts the characters read, the offending one included.
    Locate(text, sax.where > 0 ? sax.where - 1 : 0, error);
    error.message = Detail(sax.message);
    return false;
}

std::string DumpJson(const nlohmann::ordered_json& doc, int indent) {
    return doc.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string DumpJson(const nlohmann::json& doc, int indent) {
    return doc.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
nlohmann::ordered_json Printed(double v, const char* format, int precision) {
    if (!std::isfinite(v)) return nullptr;
    char buf[400];  // %f of the largest double
    std::snprintf(buf, sizeof buf, format, precision, v);
    const std::string_view text(buf);
    // At most 18 characters without a point or exponent fit a 64-bit integer. With three
    // significant digits, 2.0 prints "2" and becomes an integer, while 1234567 prints "1.23e+06"
    // and goes to strtod.
    if (text.size() < 19 && text.find_first_not_of("-0123456789") == std::string_view::npos)
        return std::strtoll(buf, nullptr, 10);
    return std::strtod(buf, nullptr);
}
}  // namespace

nlohmann::ordered_json RoundedJsonNumber(double v, int digits) {
    return Printed(v, "%.*g", digits);
}

nlohmann::ordered_json FixedJsonNumber(double v, int decimals) {
    return Printed(v, "%.*f", decimals);
}

std::string Printable(std::string_view text, size_t limit) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before each byte, so an escape begun just under the limit overshoots it by up to
        // three characters.
        if (out.size() >= limit) {
            out += "... (" + std::to_string(text.size()) + " bytes)";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so a literal \x in the text can't be mistaken for an
        // escape written here.
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace engine
