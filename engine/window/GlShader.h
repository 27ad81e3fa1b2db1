#pragma once
// A linked GLSL program. Sources are written once for both desktop OpenGL 3.3 and OpenGL ES 3.0:
// the version line (and the precision line ES needs) is put in front when compiling.
#include <string>

namespace engine::gl {

enum class GlslDialect { Desktop330, Es300 };

struct ContextVersion;

// The dialect programs are compiled for; the window sets it from the context it made, before the
// first Build.
void SetGlslDialect(GlslDialect dialect);
GlslDialect glslDialect();
// The dialect a context compiles: ES 3.0 for an OpenGL ES (WebGL 2) context, 3.3 core otherwise.
GlslDialect DialectFor(const ContextVersion& context);
// Whether the current context compiles this dialect (a desktop context compiles ES 3.0 shaders when
// it has ARB_ES3_compatibility, which lets desktop tests check the phone shaders).
bool GlslDialectSupported(GlslDialect dialect);

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with the compiler's or linker's message, prefixed with `name`.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const;
    // -1 when the program has no such uniform (GL ignores writes to -1).
    int Uniform(const char* name) const;
    unsigned id() const { return id_; }

  private:
    unsigned id_ = 0;
};

}  // namespace engine::gl
