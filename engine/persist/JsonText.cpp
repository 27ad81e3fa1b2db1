#include "engine/persist/JsonText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// What the scan of the raw text finds before the library reads it.
struct Scan {
    size_t tooDeepAt = std::string_view::npos;  // the bracket that opens one level too many
    std::vector<size_t> keys;                   // where the keys start, in the order of the text
};

// One pass over the text that knows strings and comments and nothing else of JSON: the depth of
// brackets (the library's parser keeps no limit, and its writer recurses once a level) and where the
// keys are (a text followed by ':'), for messages that name a key's line. On text that is not JSON
// it may see nonsense; the library's parser then says what is wrong.
Scan ScanText(std::string_view text, JsonComments comments, bool wantKeys) {
    Scan scan;
    const bool allowComments = comments == JsonComments::Allowed;
    size_t depth = 0;
    const size_t n = text.size();
    // Skips white space and (where allowed) comments from i.
    const auto skipSpace = [&](size_t i) {
        while (i < n) {
            const char c = text[i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++i;
            } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '/') {
                while (i < n && text[i] != '\n') ++i;
            } else if (allowComments && c == '/' && i + 1 < n && text[i + 1] == '*') {
                const size_t end = text.find("*/", i + 2);
                i = end == std::string_view::npos ? n : end + 2;
            } else {
                break;
            }
        }
        return i;
    };
    for (size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '"') {
            const size_t start = i++;
            while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            ++i;
            if (wantKeys) {
                const size_t next = skipSpace(i);
                if (next < n && text[next] == ':') scan.keys.push_back(start);
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                scan.tooDeepAt = i;
                return scan;
            }
            ++i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
            ++i;
        } else if (c == '/' && allowComments) {
            const size_t next = skipSpace(i);
            i = next > i ? next : i + 1;
        } else {
            ++i;
        }
    }
    return scan;
}

// The library's tree builder, with its failure kept instead of thrown, and a key that appears twice
// in one object refused (the library would keep the last one silently).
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

    bool start_object(size_t elements) {
        keys_.emplace_back();
        return json_sax_dom_parser::start_object(elements);
    }
    bool end_object() {
        keys_.pop_back();
        return json_sax_dom_parser::end_object();
    }
    bool key(std::string& name) {
        const size_t index = keyCount_++;
        const auto [it, fresh] = keys_.back().emplace(name, index);
        if (!fresh) {
            duplicate = name;
            firstKey = it->second;
            secondKey = index;
            return false;
        }
        return json_sax_dom_parser::key(name);
    }

    bool failed = false;
    size_t where = 0;
    std::string message;
    std::string duplicate;               // a key that appeared twice, the parse stopped there
    size_t firstKey = 0, secondKey = 0;  // which keys of the text (in its order) they are

  private:
    std::vector<std::unordered_map<std::string, size_t>> keys_;
    size_t keyCount_ = 0;
};

// "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." says the
// position twice and its tag says nothing: keep what follows.
std::string Detail(std::string message) {
    if (const size_t tag = message.find("] "); tag != std::string::npos) message.erase(0, tag + 2);
    if (message.rfind("parse error at line ", 0) == 0) {
        if (const size_t colon = message.find(": "); colon != std::string::npos) message.erase(0, colon + 2);
    }
    // The library quotes the whole token it stopped in (a text of a megabyte, control bytes and all).
    constexpr std::string_view kLastRead = "last read: '";
    if (const size_t at = message.find(kLastRead); at != std::string::npos) {
        std::string token = message.substr(at + kLastRead.size());
        if (!token.empty() && token.back() == '\'') token.pop_back();
        message.erase(at + kLastRead.size());
        message += Printable(token, 40) + "'";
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
    if (const Scan scan = ScanText(text, comments, false); scan.tooDeepAt != std::string_view::npos) {
        Locate(text, scan.tooDeepAt, error);
        error.message = "nested too deeply (more than " + std::to_string(kMaxJsonDepth) + " levels)";
        return false;
    }
    json root;
    QuietDomParser sax(root);
    try {
        const bool ok = json::sax_parse(text.begin(), text.end(), &sax, json::input_format_t::json, true,
                                        comments == JsonComments::Allowed);
        if (ok && !sax.failed) {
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
    if (!sax.duplicate.empty()) {
        const Scan scan = ScanText(text, comments, true);
        const auto at = [&](size_t key) { return key < scan.keys.size() ? scan.keys[key] : text.size(); };
        JsonError first;
        Locate(text, at(sax.firstKey), first);
        Locate(text, at(sax.secondKey), error);
        error.message = "the key \"" + Printable(sax.duplicate) + "\" appears twice in one object (line " +
                        std::to_string(first.line) + ", column " + std::to_string(first.column) +
                        ", and here)";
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

namespace {
void AppendExcerpt(const json& j, size_t limit, std::string& out) {
    if (out.size() >= limit) return;
    switch (j.type()) {
        case json::value_t::array: {
            out += '[';
            bool first = true;
            for (const json& item : j) {
                if (out.size() >= limit) return;
                if (!first) out += ", ";
                first = false;
                AppendExcerpt(item, limit, out);
            }
            out += ']';
            return;
        }
        case json::value_t::object: {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : j.items()) {
                if (out.size() >= limit) return;
                if (!first) out += ", ";
                first = false;
                out += '"' + key.substr(0, limit) + "\": ";
                AppendExcerpt(item, limit, out);
            }
            out += '}';
            return;
        }
        case json::value_t::string: {
            const std::string& s = j.get_ref<const std::string&>();
            out += '"' + s.substr(0, limit) + (s.size() > limit ? "" : "\"");
            return;
        }
        default:
            out += j.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}
}  // namespace

std::string JsonExcerpt(const json& value, size_t limit) {
    std::string text;
    AppendExcerpt(value, limit, text);
    // Cut by the excerpt's own length: Printable would name the length of the excerpt, not the value's.
    std::string shown = Printable(std::string_view(text).substr(0, limit), 4 * limit + 8);
    if (text.size() > limit) shown += "...";
    return shown;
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
