/*
 * Compiles and links GLSL programs from sources that carry no version line. Build compiles both
 * stages through Compile, which puts the prelude of the current dialect in front, then links them
 * and keeps the program only if every step worked. The dialect is shared by all programs and read
 * at compile time, so changing it does not touch programs already built.
 */
#include "engine/window/GlShader.h"

#include "engine/window/Gl.h"

#include <vector>

namespace engine::gl {

namespace {
GlslDialect g_dialect = GlslDialect::Desktop330;

const char* Prelude() {
    return g_dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                           : "#version 330 core\n";
}

unsigned Compile(GLenum kind, const char* source, std::string& log) {
    const unsigned s = glCreateShader(kind);
    // GLSL wants the version line before any other code, so the prelude is the first of the two
    // strings GL joins.
    const char* parts[2] = {Prelude(), source};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed character, so an empty log still reads as a valid empty string.
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, text.data());
        log = text.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

void SetGlslDialect(GlslDialect dialect) {
    g_dialect = dialect;
}
GlslDialect glslDialect() {
    return g_dialect;
}
GlslDialect DialectFor(const ContextVersion& context) {
    return context.es ? GlslDialect::Es300 : GlslDialect::Desktop330;
}

bool GlslDialectSupported(GlslDialect dialect) {
    // A desktop context takes its own dialect, and ES only through the extension; an ES context
    // takes ES alone.
    if (!CurrentContextVersion().es)
        return dialect == GlslDialect::Desktop330 || HasExtension("GL_ARB_ES3_compatibility");
    return dialect == GlslDialect::Es300;
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const std::string& name, const char* vs, const char* fs, std::string& error) {
    std::string log;
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, log);
    if (!v) {
        error = name + " vertex shader: " + log;
        return false;
    }
    const unsigned f = Compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        error = name + " fragment shader: " + log;
        return false;
    }
    const unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Still attached, the shaders are only marked here and go when the program is deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, text.data());
        error = name + " program: " + text.data();
        glDeleteProgram(p);
        return false;
    }
    // The old program is given up only now, so a failed rebuild leaves the working one in use.
    // Uniform locations must be asked again afterwards.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

void ShaderProgram::Use() const {
    glUseProgram(id_);
}

int ShaderProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine::gl
