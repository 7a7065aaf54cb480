/*
 * Declares the OpenGL functions the back end calls as plain function pointers in lumo::gl, named
 * without their gl prefix. One macro list drives everything: here it expands to extern
 * declarations, in gl_api.cpp to the definitions and to the body of Load. Load has to return true
 * before a pointer, or UniformAt which calls through one, is used. The pointers are globals shared
 * by the whole program, so they serve one loaded set of entry points at a time.
 */
#pragma once
// Internal to the GL back end: only entry points OpenGL 3.3 core and OpenGL ES 3.0 / WebGL 2
// both have (no ClearDepth, which ES lacks; the depth keeps its default clear value),
// loaded once a context exists (no GL symbols are linked directly, so one binary serves
// GLX and EGL).
#include <GL/glcorearb.h>

// The list takes a macro X and applies it to pairs of pointer type and bare name.
// X(PFNGLCLEARPROC, Clear) becomes "extern PFNGLCLEARPROC Clear;" below, "PFNGLCLEARPROC Clear =
// nullptr;" in gl_api.cpp, and a lookup of "glClear" in Load. A new entry point therefore needs
// one new pair here and nothing else, but it also becomes mandatory, since Load fails when the
// loader returns null for it. The spelling must match the GL name exactly, because the lookup
// string is built from it.
#define LUMO_GL_FUNCTIONS(X)                                                                       \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError) X(PFNGLVIEWPORTPROC, Viewport)  \
    X(PFNGLSCISSORPROC, Scissor) X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)             \
    X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear)                                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate) X(PFNGLDEPTHMASKPROC, DepthMask)                \
    X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLCOLORMASKPROC, ColorMask)                                 \
    X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLDELETETEXTURESPROC, DeleteTextures)                  \
    X(PFNGLBINDTEXTUREPROC, BindTexture) X(PFNGLTEXIMAGE2DPROC, TexImage2D)                          \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)                \
    X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLREADPIXELSPROC, ReadPixels)                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)              \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBUFFERDATAPROC, BufferData)                            \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                                     \
    X(PFNGLDRAWELEMENTSPROC, DrawElements) X(PFNGLDRAWARRAYSPROC, DrawArrays)                        \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)                    \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)                    \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader)            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation) X(PFNGLLINKPROGRAMPROC, LinkProgram)          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv) X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)          \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation) X(PFNGLUNIFORM1IPROC, Uniform1i)              \
    X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv) X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)    \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer) X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers) \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage) \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer) X(PFNGLREADBUFFERPROC, ReadBuffer)                  \
    X(PFNGLFINISHPROC, Finish) X(PFNGLFLUSHPROC, Flush) X(PFNGLCULLFACEPROC, CullFace)            \
    X(PFNGLFRONTFACEPROC, FrontFace) X(PFNGLGENSAMPLERSPROC, GenSamplers)                            \
    X(PFNGLDELETESAMPLERSPROC, DeleteSamplers) X(PFNGLBINDSAMPLERPROC, BindSampler)                  \
    X(PFNGLSAMPLERPARAMETERIPROC, SamplerParameteri)

namespace lumo::gl {

// extern keeps this header free of definitions, so many sources can include it and still share the
// single set of pointers that gl_api.cpp defines.
#define LUMO_GL_DECLARE(type, name) extern type name;
// The namespace matters here: bare names such as Enable, Clear or Flush would easily clash at
// global scope.
LUMO_GL_FUNCTIONS(LUMO_GL_DECLARE)
#undef LUMO_GL_DECLARE

// Location of a uniform of program (-1 when the program has none of that name).
inline GLint UniformAt(GLuint program, const char* name) { return GetUniformLocation(program, name); }

// Loads every entry point through loader; false names the first one missing.
bool Load(void* (*loader)(const char*), const char** missing);

}  // namespace lumo::gl
