#pragma once

#include <array>
#include <string_view>

namespace tarvo {

// The program's message table, looked up by index.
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

// Titles of the program.
inline constexpr std::string_view kMainWindowCaption = "Tarvo KVR Laboratory 4.33";
inline constexpr std::string_view kApplicationTitle = "Tarvo KVR Laboratory 4.32";

}  // namespace tarvo
