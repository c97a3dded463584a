#include "modhost/module_errors.h"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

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

}  // namespace
}  // namespace tarvo
