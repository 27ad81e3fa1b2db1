#pragma once
// OpenGL for the window code: epoxy's loader on the desktop, OpenGL ES 3.0 (the browser's WebGL 2)
// on the web. The same calls serve both; what differs is asked of the context that was made.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// What the current context is, read from its version string ("4.6 (Core Profile) Mesa ...",
// "OpenGL ES 3.0 (WebGL 2.0)").
struct ContextVersion {
    int major = 0;
    int minor = 0;
    bool es = false;
};
ContextVersion CurrentContextVersion();
// Parses a GL_VERSION string; zeros when it names no version.
ContextVersion ParseContextVersion(const char* text);
// Whether the current context lists the extension.
bool HasExtension(const char* name);

}  // namespace engine::gl
