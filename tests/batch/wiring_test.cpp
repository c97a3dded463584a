#include <gtest/gtest.h>

#include "batch/storage_wiring.h"
#include "engine/command_listing.h"
#include "engine/engine.h"
#include "support/fake_host.h"

namespace tarvo {
namespace {

// Once the console program is wired (engine and storage), every command of the table
// has a handler: a reserved name nobody registers would only fail at run time.
TEST(CommandWiring, EveryCommandHasAHandlerOnceTheProgramIsWired) {
  testing::FakeHost host;
  TEngine engine("/nonexistent/tarvo-wiring", host);
  const auto storage = CreateStorageLink(engine);
  const TMDFunctionList& table = engine.Commands();
  ASSERT_EQ(table.Count(), 42);
  for (int i = 0; i < table.Count(); ++i) {
    const TMDFunction& entry = table.Get(i);
    EXPECT_TRUE(entry.Handler) << entry.Name;
    EXPECT_LE(static_cast<size_t>(entry.MinArgs), entry.ArgNames.size()) << entry.Name;
  }
  EXPECT_EQ(CommandListingLine(CommandListing(table)[11]), "IMove(from index,to index)");
  EXPECT_EQ(CommandListingLine(CommandListing(table)[35]), "ISaveSTKVR(group path)");
}

}  // namespace
}  // namespace tarvo
