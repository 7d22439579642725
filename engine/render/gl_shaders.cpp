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
uniform vec4 u_proj;
out vec2 v_uv;
flat out vec4 v_rect;
out vec4 v_color;
flat out float v_tex;
flat out vec4 v_p0;
flat out vec4 v_p1;
void main() {
  v_uv = a_uv;
  v_rect = a_rect;
  v_color = a_color;
  v_tex = a_tex;
  v_p0 = a_p0;
  v_p1 = a_p1;
  gl_Position = vec4(a_pos * u_proj.xy + u_proj.zw, 0.0, 1.0);
}
)";
}

std::string baseFragmentSource(int textures) {
  std::string n = std::to_string(textures);
  std::string s = R"(#version 330 core
in vec2 v_uv;
flat in vec4 v_rect;
in vec4 v_color;
flat in float v_tex;
uniform sampler2D u_t[)" +
                  n + R"(];
out vec4 fragColor;
vec4 pick(int i, vec2 p) {
)";
  for (int i = 0; i + 1 < textures; ++i)
    s += "  if (i == " + std::to_string(i) + ") return texture(u_t[" + std::to_string(i) + "], p);\n";
  s += "  return texture(u_t[" + std::to_string(textures - 1) + R"(], p);
}
void main() {
  vec4 c = pick(int(v_tex + 0.5), v_rect.xy + clamp(v_uv, 0.0, 1.0) * v_rect.zw) * v_color;
  fragColor = vec4(c.rgb * c.a, c.a);
}
)";
  return s;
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
flat in vec4 v_p0;
flat in vec4 v_p1;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform float u_time;
out vec4 fragColor;
vec4 tex0(vec2 uv) { return texture(u_tex0, v_rect.xy + clamp(uv, 0.0, 1.0) * v_rect.zw); }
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
  vec4 c = effect(v_uv) * v_color;
  fragColor = vec4(c.rgb * c.a, c.a);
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
