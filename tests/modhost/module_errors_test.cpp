/*
 * Checks ModuleErrorText, which turns a module's result code into the text shown to the user.
 * Codes 1 to 4 each have their own text, every other positive code shares one general text, and
 * zero or negative codes give an empty string. The second test checks that these texts are
 * assembled from kMessageTable entries.
 */
#include "modhost/module_errors.h"

#include <gtest/gtest.h>

#include "core/message_table.h"

namespace tarvo {
namespace {

// The boundary rows pin the ranges: codes 5, 7 and INT32_MAX share one text, while 0, -1, -3 and
// INT32_MIN all give nothing.
TEST(ModuleErrorText, TextsOfTheErrorReporter) {
  const struct {
    int32_t code;
    const char* text;
  } cases[] = {
      {1, "Список KVR пуст или\r\nнедостаточное количество KVR !"},
      {2, "Нет маркированных KVR или\r\nнедостаточное количество KVR !"},
      {3, "Встретилось \"пустое\" KVR !"},
      {4, "Попытка деления на НОЛЬ !"},
      {5, "Неописанная ошибка !"},
      {7, "Неописанная ошибка !"},
      {INT32_MAX, "Неописанная ошибка !"},
      {0, ""},
      {-1, ""},
      {-3, ""},
      {INT32_MIN, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModuleErrorText(c.code), c.text) << c.code;
}

// The reporter's texts are built from the entries of the program's message table.
TEST(ModuleErrorText, ComposedOfMessageTableEntries) {
  const auto text = [](size_t index) { return std::string(kMessageTable[index]); };
  // Codes 1 and 2 end with the same tail: a space, one table entry, a CRLF and another entry.
  const std::string tooFew = " " + text(15) + "\r\n" + text(16);
  EXPECT_EQ(ModuleErrorText(1), text(5) + tooFew);
  EXPECT_EQ(ModuleErrorText(2), text(6) + tooFew);
  EXPECT_EQ(ModuleErrorText(3), text(17));
  EXPECT_EQ(ModuleErrorText(4), text(18));
  EXPECT_EQ(ModuleErrorText(5), text(19));
}

}  // namespace
}  // namespace tarvo
