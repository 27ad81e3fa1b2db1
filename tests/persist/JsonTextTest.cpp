#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/persist/JsonText.h"

namespace {

// A reader that takes a value as the wrong type makes the library throw: that is a failure to report,
// never an exception out of the loader.
TEST(JsonText, ALibraryExceptionWhileReadingIsReportedWithoutAPlace) {
    engine::JsonError error;
    EXPECT_FALSE(engine::ReadJsonText(R"({"a": "text"})", engine::JsonComments::Refused,
                                      [](const nlohmann::json& doc) { (void)doc.at("a").get<int>(); },
                                      error));
    EXPECT_EQ(error.line, 0u);
    EXPECT_NE(error.message.find("type must be number"), std::string::npos) << error.message;

    EXPECT_FALSE(engine::ReadJsonText(
        "{\n  \"a\": 1e999}", engine::JsonComments::Refused,
        [](const nlohmann::json&) { FAIL() << "a bad text is never read"; }, error));
    EXPECT_EQ(error.line, 2u);
    EXPECT_NE(error.message.find("number overflow"), std::string::npos) << error.message;
}

// Dumps keep their numbers as printf wrote them: readers compare "1" and "0.5" as text.
TEST(JsonText, WrittenNumbersKeepTheirPrecisionAndWholeNumbersStayIntegers) {
    const struct {
        nlohmann::ordered_json value;
        const char* text;
    } cases[] = {
        {engine::RoundedJsonNumber(1.0, 9), "1"},
        {engine::RoundedJsonNumber(-0.0, 9), "0"},
        {engine::RoundedJsonNumber(0.1f, 9), "0.100000001"},
        {engine::RoundedJsonNumber(19.38913291, 9), "19.3891329"},
        {engine::RoundedJsonNumber(0.75, 6), "0.75"},
        {engine::RoundedJsonNumber(std::numeric_limits<double>::infinity(), 9), "null"},
        {engine::RoundedJsonNumber(std::nan(""), 9), "null"},
        {engine::FixedJsonNumber(12.0, 1), "12.0"},
        {engine::FixedJsonNumber(-3.26, 1), "-3.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::DumpJson(c.value), c.text);
}

}  // namespace
