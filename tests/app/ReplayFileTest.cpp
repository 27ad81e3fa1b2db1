/*
 * Checks that a replay survives being written as text and parsed back, and that damaged text is
 * refused with a message naming the place. Both tests start from one fixed replay: the first
 * writes it, parses it and writes it again, the second edits the written text and expects
 * ParseReplay to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Replay.h"

namespace {

engine::InputEvent Event(engine::InputEvent::Kind kind, float x, float y) {
    engine::InputEvent e;
    e.kind = kind;
    e.position = {x, y};
    return e;
}

app::Replay WindowReplay() {
    app::Replay r;
    r.gameVersion = app::GameVersion();
    r.designHash = 0x0123456789abcdefull;
    // Above the largest signed 32-bit value, 2147483647, but within uint32_t, so a seed read
    // through a signed int would not come back equal.
    r.seed = 4000000000u;
    r.framesPerSecond = 0;
    r.round = 3;
    r.hasSave = true;
    // The length is given because the text starts with a null byte; without it the string would be
    // empty.
    r.save = std::string("\0\x01\xff record", 10);
    r.hasPrefs = true;
    r.prefs = "{\"SOUND_ON\": 1}";
    r.frames = 50;
    // Thirty equal lengths, then twenty that all differ: frame 30 gets 16697 and frame 40 gets
    // 16707, the value FrameSeconds(40) is checked against.
    for (int i = 0; i < 50; ++i) r.frameMicros.push_back(i < 30 ? 16667 : 16667 + i);
    r.screens = {{0, 540, 960}, {20, 1080, 1920}};
    using K = engine::InputEvent::Kind;
    engine::InputEvent down = Event(K::PointerDown, 270.25f, 480.5f);
    down.asTouch = true;
    engine::InputEvent touch = Event(K::Touch, 10.0f, 20.0f);
    touch.fingerId = 2;
    touch.phase = engine::TouchPhase::Moved;
    touch.asTouch = true;
    engine::InputEvent key;
    key.kind = K::KeyDown;
    std::string("left shift").copy(key.key.data(), 10);
    // Two inputs share frame 5, which is allowed as long as frames do not go backwards. Frame 49
    // is the last one valid with 50 frames.
    r.inputs = {{5, down},
                {5, Event(K::PointerMove, 271.0f, 481.0f)},
                {6, Event(K::PointerUp, 271.0f, 481.0f)},
                {7, touch},
                {49, key}};
    return r;
}

TEST(ReplayFile, AWindowReplayWritesAndReadsBackExactly) {
    const app::Replay r = WindowReplay();
    const std::string text = app::WriteReplay(r);
    EXPECT_NE(text.find("dt 16667*30 16697 16698"), std::string::npos) << "equal lengths run together";
    app::Replay back;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(text, "r.sixer-replay", back, error)) << error;
    // Comparing the rewritten text covers whatever the writer puts out; the field checks below
    // catch a value that is lost in writing and so missing from both texts.
    EXPECT_EQ(app::WriteReplay(back), text);
    EXPECT_EQ(back.save, r.save);
    EXPECT_EQ(back.seed, r.seed);
    ASSERT_EQ(back.inputs.size(), 5u);
    EXPECT_EQ(back.inputs[0].event.position.x, 270.25f);
    EXPECT_TRUE(back.inputs[0].event.asTouch);
    EXPECT_EQ(back.inputs[3].event.fingerId, 2);
    EXPECT_EQ(back.inputs[3].event.phase, engine::TouchPhase::Moved);
    EXPECT_EQ(back.inputs[4].event.keyName(), "left shift");
    EXPECT_EQ(back.FrameSeconds(40), app::MicrosSeconds(16707));
}

// Each case: a change to a good file, and what the refusal must say.
TEST(ReplayFile, ABrokenReplayIsRefusedWithItsLine) {
    const std::string good = app::WriteReplay(WindowReplay());
    // Drops the last line from "check " on, leaving the body that the checksum is computed over.
    auto without_check = [&](std::string text) {
        text.erase(text.rfind("check "));
        return text;
    };
    auto with_check = [&](std::string body) {
        char line[32];
        std::snprintf(line, sizeof line, "check %016llx\n",
                      static_cast<unsigned long long>(app::Fnv1a64(body)));
        return body + line;
    };
    // The checksum is made anew so that the edit itself is the only fault left. If the writer's
    // format changes and `from` is not found, std::string::replace throws and the test fails
    // instead of passing on unedited text.
    auto replace = [&](const std::string& from, const std::string& to) {
        std::string body = without_check(good);
        body.replace(body.find(from), from.size(), to);
        return with_check(body);
    };
    // Messages are fragments to be found in the error. In the shortened dt case, a run of 20 plus
    // the 20 single lengths gives the 40 reported.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "r:1: not a replay (the file is empty)"},
        {"wait 1\n", "r:1: not a replay (it should start with 'sixer-replay')"},
        {"sixer-replay 2\n", "r:1: replay format 2; this game reads format 1"},
        {good.substr(0, good.size() - 5), "the file ends inside a line: it was cut short"},
        {without_check(good), "no checksum line: the replay was cut short"},
        {good.substr(0, good.find("in 5")) + "in 5 up 1 2\n" + good.substr(good.find("in 5")),
         "the checksum does not match: the replay was changed after it was recorded"},
        {replace("seed 4000000000", "seed -1"), "r:4: the seed must be a whole number from 0 to 4294967295"},
        {replace("frames 50", "frames 49"), "more frame lengths than the 49 frames"},
        {replace("in 49 key-down", "in 50 key-down"), "'in' takes a frame below the frame count (50)"},
        {replace("in 7 touch 2 moved", "in 7 touch 2 flying"), "a touch phase is began, moved"},
        {replace("in 6 up", "in 4 up"), "inputs must come in frame order"},
        {replace("in 6 up", "in 6 jump"), "unknown input 'jump'"},
        {replace("dt 16667*30", "dt 16667*20"),
         "needs one frame length for each of its 50 frames, it has 40"},
        {replace("save ", "save !"), "'save' must be base64 or '-'"},
        {good + "extra\n", "text after the checksum line"},
    };
    for (const auto& c : cases) {
        app::Replay out;
        std::string error;
        EXPECT_FALSE(app::ParseReplay(c.text, "r", out, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
        // Searching backwards from position 0 can only match at the start, so the error must begin
        // with the file name passed in.
        EXPECT_EQ(error.rfind("r:", 0), 0u) << error;
    }
}

}  // namespace
