// Module functions of the station printouts and of report printing.

#include "core/module_abi.h"
#include "modules/exmod/print_printouts.h"
#include "modules/exmod/print_report.h"

using tarvo::GuardModuleCall;

// Each export here passes the caller's list and one printout routine to GuardModuleCall and
// returns whatever that call returns; AFPrint prints the report file rather than a station
// printout.
KVR_MODULE_FUNCTION AFPrint(tarvo::TKVRList* list) {
  return GuardModuleCall(list, tarvo::exmod::PrintReport);
}

KVR_MODULE_FUNCTION AFPrintZaglk(tarvo::TKVRList* list) {
  return GuardModuleCall(list, tarvo::exmod::PrintZaglk);
}

KVR_MODULE_FUNCTION AFPrintKVR(tarvo::TKVRList* list) {
  return GuardModuleCall(list, tarvo::exmod::PrintKVR);
}

// PrintInklData and PrintEtalon throw before sending anything when a KVR or attribute they require
// is missing.
KVR_MODULE_FUNCTION AFPrintInklData(tarvo::TKVRList* list) {
  return GuardModuleCall(list, tarvo::exmod::PrintInklData);
}

KVR_MODULE_FUNCTION AFPrintEtalon(tarvo::TKVRList* list) {
  return GuardModuleCall(list, tarvo::exmod::PrintEtalon);
}
