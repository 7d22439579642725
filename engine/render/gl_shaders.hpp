// GLSL sources of the renderer's programs and a small compile-and-link helper.
#pragma once
#include <string>

#include "engine/render/effects.hpp"

namespace eng::glsl {

std::string vertexSource();
// The plain program: one texture a batch (an atlas page or an image of its own).
std::string baseFragmentSource();
// The plain program for primitives of one colour: what the base program draws with a white texel.
std::string flatFragmentSource();
// Writes the stencil: plain quads, or a mask image where it is light.
std::string stencilFragmentSource();
// An effect's program around its body (see effects.hpp for what the body sees); vertices without the
// effect flag draw plainly, so plain objects join an effect's batch.
std::string effectFragmentSource(const EffectDef& def);

// 0 on failure, with the compiler's or linker's messages in `log`.
unsigned buildProgram(const std::string& vs, const std::string& fs, std::string& log);

}  // namespace eng::glsl
