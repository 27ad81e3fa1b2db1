// The shader dialect follows the context that was actually made, read from its version string.
#include <gtest/gtest.h>

#include <string>

#include "engine/window/Gl.h"
#include "engine/window/GlShader.h"
#include "engine/window/Window.h"

using namespace engine;

// The number that counts is the one right after the optional ES prefix: the WebGL string gives
// 3.0, not the 2.0 in its brackets. Text without a number, empty text and null all give 0.0 and
// not ES, even when the prefix is there.
TEST(GlContext, VersionStringsOfDesktopAndEsContexts) {
    struct Case {
        const char* text;
        int major, minor;
        bool es;
    } cases[] = {
        {"4.6 (Core Profile) Mesa 22.3.6", 4, 6, false},
        {"3.3.0 NVIDIA 535.104", 3, 3, false},
        {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", 3, 0, true},
        {"OpenGL ES 3.2 Mesa 22.3.6", 3, 2, true},
        {"", 0, 0, false},
        {nullptr, 0, 0, false},
        {"OpenGL ES", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const gl::ContextVersion v = gl::ParseContextVersion(c.text);
        EXPECT_EQ(v.major, c.major);
        EXPECT_EQ(v.minor, c.minor);
        EXPECT_EQ(v.es, c.es);
    }
    EXPECT_EQ(gl::DialectFor({3, 0, true}), gl::GlslDialect::Es300);
    EXPECT_EQ(gl::DialectFor({4, 6, false}), gl::GlslDialect::Desktop330);
}

TEST(GlContext, OpeningAWindowChoosesTheDialectOfItsContext) {
    // Starting from the dialect a desktop context does not use makes the last check prove that
    // Open changed it.
    gl::SetGlslDialect(gl::GlslDialect::Es300);
    Window window;
    WindowSettings s;
    s.hidden = true;
    std::string error;
    if (!window.Open(s, error)) {
        // The dialect outlives this test, so it is put back before skipping; otherwise later tests
        // would start with the ES one.
        gl::SetGlslDialect(gl::GlslDialect::Desktop330);
        GTEST_SKIP() << "no window: " << error;
    }
    const gl::ContextVersion made = gl::CurrentContextVersion();
    EXPECT_FALSE(made.es);
    // Major and minor are joined into one number to compare: 3.3 gives 33 and 4.6 gives 46.
    EXPECT_GE(made.major * 10 + made.minor, 33);
    EXPECT_EQ(gl::glslDialect(), gl::GlslDialect::Desktop330);
}
