/*
 * Reads the version and extensions of the GL context, which must be current except for the plain
 * parsing.
 */
#include "engine/window/Gl.h"

#include <cstdio>
#include <cstring>

namespace engine::gl {

ContextVersion ParseContextVersion(const char* text) {
    ContextVersion v;
    if (!text) return v;
    constexpr const char* kEs = "OpenGL ES ";
    if (std::strncmp(text, kEs, std::strlen(kEs)) == 0) {
        v.es = true;
        text += std::strlen(kEs);
    }
    // Both numbers or nothing: a text with only one resets the whole result, es included.
    if (std::sscanf(text, "%d.%d", &v.major, &v.minor) != 2) v = ContextVersion{};
    return v;
}

ContextVersion CurrentContextVersion() {
    return ParseContextVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    // Asked one by one, because core profiles dropped the single string of all extensions.
    for (GLint i = 0; i < count; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}

}  // namespace engine::gl
