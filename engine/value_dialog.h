#pragma once

#include <string>
#include <string_view>

#include "engine/kvrengine_global.h"

namespace tarvo {

class IHostServices;

// The value dialog's reading of its edit: a real number, or with dateTime a date-time
// read by fixed positions "dd.mm.yyyy hh:nn:ss :zzz" that must form a valid date and
// time. Returns false when the text does not convert.
KVRENGINE_EXPORT bool ParseValueText(std::string_view text, bool dateTime, double& value);

// The value as the dialog's edit shows it.
KVRENGINE_EXPORT std::string FormatValueText(double value, bool dateTime);

// Asks the operator for a value (IInsertValue during a macro run) proposing
// `proposed`; asks again after "Неверный формат введенного значения !" until the text
// converts. A host that cancels keeps the proposed value. Returns the value as text.
KVRENGINE_EXPORT std::string AskValue(IHostServices& host, double proposed, bool dateTime,
                                      const std::string& request);

}  // namespace tarvo
