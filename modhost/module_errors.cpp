#include "modhost/module_errors.h"

namespace tarvo {

std::string ModuleErrorText(int32_t code) {
  switch (code) {
    case 1: return "Список KVR пуст или\r\nнедостаточное количество KVR !";
    case 2: return "Нет маркированных KVR или\r\nнедостаточное количество KVR !";
    case 3: return "Встретилось \"пустое\" KVR !";
    case 4: return "Попытка деления на НОЛЬ !";
    default: return code <= 0 ? std::string() : "Неописанная ошибка !";
  }
}

}  // namespace tarvo
