// Placeholder until the module host lands: every call fails with result 1.
#include "modhost/module_host.h"

namespace tarvo {

TModuleHost::TModuleHost(std::string) {}
TModuleHost::~TModuleHost() = default;
int32_t TModuleHost::RunExtFunction(TKVRList&, const std::string&, const std::string&) { return 1; }
void TModuleHost::UnloadAll() {}

}  // namespace tarvo
