#include <gtest/gtest.h>

#include "engine/macro_parser.h"

namespace tarvo {
namespace {

using Strings = std::vector<std::string>;

TEST(SplitArguments, FollowsTheMacroLineRules) {
  const std::vector<std::pair<std::string, Strings>> cases = {
      {"", {}},
      {"3, 0", {"3", "0"}},               // blanks at the start are dropped
      {"a ,b", {"a ", "b"}},              // trailing blanks stay
      {"0,", {"0", ""}},                  // a trailing comma adds one empty argument
      {",x", {"x"}},                      // an empty argument is dropped
      {"a,,b", {"a", "b"}},
      {"   ,  ", {}},
      {",,", {""}},
      {"'a,b',c", {"'a,b'", "c"}},        // quotes protect commas and stay
      {"\"x,'y\",z", {"\"x,'y\"", "z"}},  // the other quote kind inside does not end it
      {"'open,end", {"'open,end"}},       // an unclosed quote runs to the end
      {"1, 'a b' ,2", {"1", "'a b' ", "2"}},
      {"Глубина,м", {"Глубина", "м"}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(SplitArguments(text), expected) << text;
}

TEST(ParseCommandLine, SplitsNameAndArgumentText) {
  struct Case {
    std::string line, name, argumentText;
    Strings args;
  };
  const std::vector<Case> cases = {
      {"IMove(3, 0)", "IMove", "3, 0", {"3", "0"}},
      {"  \tIClone()\r", "IClone", "", {}},
      {"INameKVR(0,)", "INameKVR", "0,", {"0", ""}},
      {"ICreateKVR(,x)", "ICreateKVR", ",x", {"x"}},
      {"ISelectKVR( 2)", "ISelectKVR", " 2", {"2"}},
      {"IRunMacro(\\Macro\\a (1).mrs)", "IRunMacro", "\\Macro\\a (1).mrs", {"\\Macro\\a (1).mrs"}},
      {"IClone(", "IClone", "", {}},
      {"IClone", "", "IClone", {}},  // no "(": the name is empty
  };
  for (const Case& c : cases) {
    const TParsedCommand cmd = ParseCommandLine(c.line);
    EXPECT_EQ(cmd.Name, c.name) << c.line;
    EXPECT_EQ(cmd.ArgumentText, c.argumentText) << c.line;
    EXPECT_EQ(cmd.Args, c.args) << c.line;
  }
}

TEST(MacroMarker, MatchesWholeLineInAnyCase) {
  EXPECT_TRUE(IsMacroMarker("<--- Begin Macro --->"));
  EXPECT_TRUE(IsMacroMarker("<--- BEGIN macro --->"));
  EXPECT_FALSE(IsMacroMarker("<--- Begin Macro ---> "));
  EXPECT_FALSE(IsMacroMarker(" <--- Begin Macro --->"));
}

}  // namespace
}  // namespace tarvo
