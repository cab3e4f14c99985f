// The OpenGL entry points the renderer uses, looked up through SDL once a context exists.
// Kept to what OpenGL 3.3 core and OpenGL ES 3.0 both have.
#pragma once
#include <SDL_opengl.h>

namespace engine {

// One row per function: return type, name without its gl prefix, and the parameter list in its own
// parentheses, so that the commas inside it do not split the macro argument. The struct below and
// GlApi::Load both expand this list, so a new row gives a pointer and its lookup together and the
// two cannot drift apart. The name is joined to "gl" to form the string looked up, so it must
// match the real entry point letter for letter: Viewport is looked up as glViewport. Each row is
// also a requirement, since Load fails on the first function it cannot find.
#define ENGINE_GL_FUNCTIONS(X)                                                                           \
    X(const GLubyte*, GetString, (GLenum))                                                               \
    X(GLenum, GetError, (void))                                                                          \
    X(void, GetIntegerv, (GLenum, GLint*))                                                               \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                                  \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                                   \
    X(void, Enable, (GLenum))                                                                            \
    X(void, Disable, (GLenum))                                                                           \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                                            \
    X(void, Clear, (GLbitfield))                                                                         \
    X(void, DepthMask, (GLboolean))                                                                      \
    X(void, DepthFunc, (GLenum))                                                                         \
    X(void, ColorMask, (GLboolean, GLboolean, GLboolean, GLboolean))                                     \
    X(void, BlendFunc, (GLenum, GLenum))                                                                 \
    X(void, CullFace, (GLenum))                                                                          \
    X(void, FrontFace, (GLenum))                                                                         \
    X(void, PolygonOffset, (GLfloat, GLfloat))                                                           \
    X(GLuint, CreateShader, (GLenum))                                                                    \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))                         \
    X(void, CompileShader, (GLuint))                                                                     \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                                       \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                      \
    X(void, DeleteShader, (GLuint))                                                                      \
    X(GLuint, CreateProgram, (void))                                                                     \
    X(void, AttachShader, (GLuint, GLuint))                                                              \
    X(void, LinkProgram, (GLuint))                                                                       \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                                      \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                                     \
    X(void, DeleteProgram, (GLuint))                                                                     \
    X(void, UseProgram, (GLuint))                                                                        \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                                \
    X(void, Uniform1i, (GLint, GLint))                                                                   \
    X(void, Uniform1f, (GLint, GLfloat))                                                                 \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                                        \
    X(void, Uniform3f, (GLint, GLfloat, GLfloat, GLfloat))                                               \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                                      \
    X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                               \
    X(void, GenVertexArrays, (GLsizei, GLuint*))                                                         \
    X(void, BindVertexArray, (GLuint))                                                                   \
    X(void, DeleteVertexArrays, (GLsizei, const GLuint*))                                                \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                              \
    X(void, BindBuffer, (GLenum, GLuint))                                                                \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                                       \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                                  \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                                     \
    X(void, EnableVertexAttribArray, (GLuint))                                                           \
    X(void, DisableVertexAttribArray, (GLuint))                                                          \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))               \
    X(void, VertexAttribDivisor, (GLuint, GLuint))                                                       \
    X(void, VertexAttrib4f, (GLuint, GLfloat, GLfloat, GLfloat, GLfloat))                                \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                                        \
    X(void, DrawElementsInstanced, (GLenum, GLsizei, GLenum, const void*, GLsizei))                      \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                                        \
    X(void, GenTextures, (GLsizei, GLuint*))                                                             \
    X(void, BindTexture, (GLenum, GLuint))                                                               \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                                    \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*))    \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                                      \
    X(void, ActiveTexture, (GLenum))                                                                     \
    X(void, GenerateMipmap, (GLenum))                                                                    \
    X(void, PixelStorei, (GLenum, GLint))                                                                \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                                         \
    X(void, BindFramebuffer, (GLenum, GLuint))                                                           \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                               \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                                          \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                                \
    X(void, DrawBuffers, (GLsizei, const GLenum*))                                                       \
    X(void, ReadBuffer, (GLenum))                                                                        \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))                         \
    X(void, Finish, (void))

// A table of function pointers with one member for each row of the list. The pointers start out
// null and are filled by Load, so a call made before that goes through a null pointer. Load needs
// a current context, and on some platforms the addresses hold only for that context, so a new
// context needs a new Load. A failed Load leaves the table partly filled: rows before the missing
// one are set, later ones keep their earlier value. Load does not touch es; it has to be set
// separately, before GlRenderer::Init picks the shader header by it.
struct GlApi {
// Turns a row into a pointer member with a null initialiser: X(void, DepthFunc, (GLenum)) becomes
// void (APIENTRY* DepthFunc)(GLenum) = nullptr. APIENTRY is the calling convention of the GL
// library, which differs from the compiler's default on 32-bit Windows, where a call without it
// would unbalance the stack. The args parameter brings its own parentheses, so none are written
// here. The cast in Load spells the same pointer type, so the two must change together.
#define ENGINE_GL_MEMBER(ret, name, args) ret(APIENTRY* name) args = nullptr;
    // The expansion declares the members in list order, and each row brings its own semicolon, so
    // none follows here. Load assigns them in the same order, which is why the function it reports
    // is the first absent one in the list. The helper macro is dropped right after use to keep its
    // name out of files that include this header, while ENGINE_GL_FUNCTIONS has to stay defined
    // for Load to expand.
    ENGINE_GL_FUNCTIONS(ENGINE_GL_MEMBER)
#undef ENGINE_GL_MEMBER
    bool es = false;  // an OpenGL ES context: shaders get the ES header

    // Looks every function up in the current context; false (and `missing`) if one is absent.
    bool Load(const char** missing);
};

}  // namespace engine
