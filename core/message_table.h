#pragma once

// The program's message table: the one copy of its 23 fixed texts, read by every layer
// (the dispatcher, the macro runner, the module error reporter, the windows).

#include <array>
#include <string_view>

namespace tarvo {

inline constexpr std::array<std::string_view, 23> kMessageTable = {
    "TarvoKVRRus.chm",
    "Выйти из программы ?",
    "Нет связи с БД. Свяжитесь с администратором БД!",
    "Удалить маркированные KVR ?",
    "Перезапустите программу, чтобы изменения вступили в силу!",
    "Список KVR пуст",
    "Нет маркированных KVR",
    "KVR с именем:",
    "уже есть в Хранилище!",
    "Заменить ?",
    "Ошибка выполнения функции:",
    "Динамика выполняется",
    "Удалить текущее KVR ?",
    "Вставить сообщение",
    "Текст сообщения:",
    "или",
    "недостаточное количество KVR !",
    "Встретилось \"пустое\" KVR !",
    "Попытка деления на НОЛЬ !",
    "Неописанная ошибка !",
    "Ошибка выполнения макроса:",
    "Ошибка в строке №",
    "Работа макроса остановлена !",
};

// The entries by their use; the value is the entry's index in the table.
enum class TMessage : int {
  HelpFile = 0,
  ExitQuestion = 1,
  NoStorageConnection = 2,
  DeleteMarkedQuestion = 3,
  RestartToApply = 4,
  ListEmpty = 5,
  NoMarkedKVRs = 6,
  KVRNamed = 7,
  AlreadyInStorage = 8,
  ReplaceQuestion = 9,
  FunctionFailed = 10,
  DynamicMacroRunning = 11,
  DeleteCurrentQuestion = 12,
  InsertMessageCaption = 13,
  InsertMessagePrompt = 14,
  Or = 15,
  TooFewKVRs = 16,
  EmptyKVRMet = 17,
  DivisionByZero = 18,
  UndescribedError = 19,
  MacroFailed = 20,
  FailedLineNumber = 21,
  MacroStopped = 22,
};

constexpr std::string_view MessageText(TMessage message) {
  return kMessageTable[static_cast<size_t>(message)];
}

}  // namespace tarvo
