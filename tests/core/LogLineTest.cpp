// Lines given in pieces read exactly as the same text joined by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct Tagged {
    int id;
};
// Debug::Log finds this overload through the argument's type (argument-dependent lookup), so it
// must stay in the same namespace as Tagged. It adds to the text already in out: Tagged{12}
// becomes "#12".
void AppendTo(std::string& out, const Tagged& t) {
    out.append("#");
    engine::Log::Append(out, t.id);
}

}  // namespace

TEST(LogLine, PiecesReadAsTheJoinedText) {
    engine::ScopedLogCapture capture;
    const std::string name = "a name longer than any short-string buffer";
    engine::Debug::Log("Bounce Angle is :- ", 2.0685732f);
    engine::Debug::Log("count ", -42, " of ", 7u, " big ", 9000000000LL);
    engine::Debug::Log("float ", 75.0f, " ", -37.5f, " ", 1e-05f, " ", 0.35f);
    engine::Debug::Log(std::string_view("view "), name, " ", Tagged{12});
    engine::Debug::LogWarning("warned ", 1);
    engine::Debug::LogError("failed ", 2);
    const auto& lines = capture.sink().lines;
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].text, "Bounce Angle is :- 2.0685732");
    EXPECT_EQ(lines[1].text, "count -42 of 7 big 9000000000");
    EXPECT_EQ(lines[2].text, "float 75 -37.5 1e-05 0.35");
    EXPECT_EQ(lines[3].text, "view " + name + " #12");
    EXPECT_EQ(lines[4].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[4].text, "warned 1");
    EXPECT_EQ(lines[5].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[5].text, "failed 2");
}

// A sink that logs while a line is being written gets a buffer of its own; the outer line and
// the lines after it are whole.
TEST(LogLine, ALineLoggedFromASinkKeepsBothWhole) {
    struct Echo : engine::LogSink {
        std::vector<std::string> seen;
        std::string outerAfterEcho;
        void Write(engine::LogLevel, std::string_view line) override {
            seen.emplace_back(line);
            // The echo below comes back to this same sink, so without this check each line would
            // log another without end. In the nested call seen already holds two lines and it
            // returns.
            if (seen.size() != 1) return;
            engine::Debug::Log("echo of ", seen.size(), " line");
            // Reads the view again after the nested call: had that call reused the outer line's
            // buffer, the text copied here would differ from seen[0].
            outerAfterEcho = line;
        }
    };
    engine::ScopedLogCapture capture;
    auto echo = std::make_shared<Echo>();
    engine::Log::AddSink(echo);
    engine::Debug::Log("first ", 1, " and more text than a short string holds");
    engine::Debug::Log("second ", 2);
    // Sinks are shared by the whole program, so this one is taken out before the checks; the
    // test's own pointer keeps Echo alive for them.
    engine::Log::RemoveSink(echo);
    ASSERT_EQ(echo->seen.size(), 3u);
    EXPECT_EQ(echo->seen[0], "first 1 and more text than a short string holds");
    EXPECT_EQ(echo->seen[1], "echo of 1 line");
    EXPECT_EQ(echo->seen[2], "second 2");
    EXPECT_EQ(echo->outerAfterEcho, echo->seen[0]);
}

TEST(LogLine, LinesBelowTheMinimumLevelAreNotMade) {
    engine::ScopedLogCapture capture;
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    engine::Debug::Log("dropped ", 1);
    engine::Debug::LogWarning("kept ", 2);
    // The minimum level is shared state, so it is put back before ASSERT_EQ, which leaves the test
    // when it fails.
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    ASSERT_EQ(capture.sink().lines.size(), 1u);
    EXPECT_EQ(capture.sink().lines[0].text, "kept 2");
}
