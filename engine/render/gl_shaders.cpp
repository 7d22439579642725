#include "engine/render/gl_shaders.hpp"

#include <epoxy/gl.h>

namespace eng::glsl {

std::string vertexSource() {
  return R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_rect;
layout(location = 3) in vec4 a_color;
layout(location = 4) in float a_tex;
layout(location = 5) in vec4 a_p0;
layout(location = 6) in vec4 a_p1;
layout(location = 7) in vec4 a_img;
uniform vec4 u_proj;
uniform float u_z;
out vec2 v_uv;
flat out vec4 v_rect;
out vec4 v_color;
flat out float v_tex;
flat out vec4 v_p0;
flat out vec4 v_p1;
flat out vec4 v_img;
void main() {
  v_uv = a_uv;
  v_rect = a_rect;
  v_color = a_color;
  v_tex = a_tex;
  v_p0 = a_p0;
  v_p1 = a_p1;
  v_img = a_img;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, u_z, 1.0);
}
)";
}

// Flags per vertex: 1 runs the batch's effect, 2 draws additively. An additive fragment leaves the
// target's alpha alone, so with premultiplied colour one blend state (one, one minus source alpha)
// serves normal and additive drawing alike.
// The object's image, wherever it sits in its texture: v_rect is the part of the image (0..1 of the
// image), v_img its place in the texture in texels. Nearest sampling done by hand, so a picture on
// an atlas page reads exactly the texels it read as a texture of its own.
const char* const kImageSampling = R"(
flat in vec4 v_img;
uniform sampler2D u_tex0;
vec4 imageAt(vec2 uv) {
  vec2 t = v_rect.xy + clamp(uv, 0.0, 1.0) * v_rect.zw;
  ivec2 size = ivec2(v_img.zw);
  ivec2 i = clamp(ivec2(floor(t * v_img.zw)), ivec2(0), size - 1);
  return texelFetch(u_tex0, i + ivec2(v_img.xy), 0);
}
)";

std::string baseFragmentSource() {
  return std::string(R"(#version 330 core
in vec2 v_uv;
flat in vec4 v_rect;
in vec4 v_color;
flat in float v_tex;
out vec4 fragColor;
)") + kImageSampling +
         R"(
void main() {
  vec4 c = imageAt(v_uv) * v_color;
  fragColor = vec4(c.rgb * c.a, v_tex > 1.5 ? 0.0 : c.a);
}
)";
}

std::string flatFragmentSource() {
  return R"(#version 330 core
in vec4 v_color;
flat in float v_tex;
out vec4 fragColor;
void main() {
  vec4 c = v_color;
  fragColor = vec4(c.rgb * c.a, v_tex > 1.5 ? 0.0 : c.a);
}
)";
}

std::string stencilFragmentSource() {
  return R"(#version 330 core
in vec2 v_uv;
flat in vec4 v_rect;
uniform sampler2D u_tex0;
uniform int u_mask;
out vec4 fragColor;
void main() {
  if (u_mask == 1) {
    vec4 c = texture(u_tex0, v_rect.xy + clamp(v_uv, 0.0, 1.0) * v_rect.zw);
    if (dot(c.rgb, vec3(0.299, 0.587, 0.114)) * c.a < 0.5) discard;
  }
  fragColor = vec4(1.0);
}
)";
}

std::string effectFragmentSource(const EffectDef& def) {
  std::string s = R"(#version 330 core
in vec2 v_uv;
flat in vec4 v_rect;
in vec4 v_color;
flat in float v_tex;
flat in vec4 v_p0;
flat in vec4 v_p1;
uniform sampler2D u_tex1;
uniform float u_time;
out vec4 fragColor;
)";
  s += kImageSampling;
  s += R"(
vec4 tex0(vec2 uv) { return imageAt(uv); }
vec4 tex1(vec2 uv) { return texture(u_tex1, clamp(uv, 0.0, 1.0)); }
vec2 objectSize() { return v_p1.zw; }
)";
  static const char* const slots[kMaxEffectParams] = {"v_p0.x", "v_p0.y", "v_p0.z",
                                                      "v_p0.w", "v_p1.x", "v_p1.y"};
  for (std::size_t i = 0; i < def.params.size() && i < kMaxEffectParams; ++i)
    s += "#define P_" + def.params[i].name + " " + slots[i] + "\n";
  s += "#line 1\n";
  s += def.body;
  s += R"(
void main() {
  int flags = int(v_tex + 0.5);
  vec4 c = ((flags & 1) != 0 ? effect(v_uv) : tex0(v_uv)) * v_color;
  fragColor = vec4(c.rgb * c.a, (flags & 2) != 0 ? 0.0 : c.a);
}
)";
  return s;
}

namespace {

GLuint compileShaderStage(GLenum type, const std::string& src, std::string& log) {
  GLuint sh = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(sh, 1, &p, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(sh, GL_INFO_LOG_LENGTH, &n);
    std::string msg(std::size_t(n > 0 ? n : 1), '\0');
    glGetShaderInfoLog(sh, n, nullptr, msg.data());
    log += msg;
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

}  // namespace

unsigned buildProgram(const std::string& vs, const std::string& fs, std::string& log) {
  GLuint v = compileShaderStage(GL_VERTEX_SHADER, vs, log);
  GLuint f = v ? compileShaderStage(GL_FRAGMENT_SHADER, fs, log) : 0;
  if (!v || !f) {
    if (v) glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::string msg(std::size_t(n > 0 ? n : 1), '\0');
    glGetProgramInfoLog(p, n, nullptr, msg.data());
    log += msg;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace eng::glsl
