// Script lines run through the scripted driver as a test runs them: each must parse and succeed.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "engine/app/script.hpp"

namespace vgtest {

// Runs the lines, then returns the state; a failing line is reported with the driver's output.
inline eng::Json runScriptLines(eng::ScriptDriver& driver, const std::ostringstream& out,
                                std::initializer_list<std::string> lines) {
  for (const auto& l : lines) {
    const int before = driver.failures();
    EXPECT_TRUE(driver.runLine(l)) << l;
    EXPECT_EQ(driver.failures(), before) << l << "\n" << out.str();
  }
  EXPECT_TRUE(driver.runLine("state"));
  return driver.lastState();
}

}  // namespace vgtest
