#pragma once

// A temporary application folder whose station printer is a plain file there, so what
// the printer would receive can be read back byte for byte.

#include <string>

#include "core/kvr_list.h"
#include "core/module_abi.h"
#include "core/variant.h"
#include "exmod/exmod_fixture.h"

namespace tarvo::exmod::testing {

class PrintTest : public ExmodTest {
 protected:
  PrintTest() { UsePrinter(AppPath("lp0"), true); }

  // Names the printer device in TarvoKVR.ini; create makes it an empty file.
  void UsePrinter(const std::string& device, bool create) {
    device_ = device;
    if (create) WriteFile("lp0", "");
    WriteFile("TarvoKVR.ini", "[Main]\r\nStationPrinter=" + device + "\r\n");
  }
  std::string Printed() const { return ReadBytes(device_); }
  std::string Protocol() const { return ReadBytes(AppPath("protocol.txt")); }

  // The module result of fn on the list, as the module boundary reports it.
  int32_t Call(int32_t (*fn)(TKVRList&)) { return GuardModuleCall(&list, fn); }

  static TKVR& WithAttr(TKVR& kvr, const std::string& name, TVariant value, const std::string& comment = {}) {
    kvr.Attrs.Add(name, atString, comment, value);
    return kvr;
  }

  static std::string Golden(const std::string& name) {
    return ReadBytes(std::string(TARVO_TEST_DATA_DIR) + "/exmod2/" + name);
  }

  std::string device_;
};

}  // namespace tarvo::exmod::testing
