// Saving and loading one full KVR against the server's own bulk paths, measured in
// the same run: SaveMarked vs LOAD DATA LOCAL INFILE of the same rows, LoadKVR vs a
// plain unbuffered SELECT x,y; and listing a group of 10,000 items.
#include <benchmark/benchmark.h>
#include <mysql.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "core/kvr_list.h"
#include "core/number_text.h"
#include "storage/cmd/visual_kvr_storage.h"
#include "storage/kvr_storage.h"
#include "support/fake_host.h"

namespace {

using namespace tarvo;

const char* kDatabase = "tarvo_bench";

std::string Env(const char* name, const char* def) {
  const char* v = std::getenv(name);
  // Falls back to `def` both when the variable is unset and when it is set to an empty string.
  return v && *v ? v : def;
}
std::string Host() { return Env("TARVO_STORAGE_HOST", "127.0.0.1"); }
// std::stoul throws std::invalid_argument on port text that is not a number, and the result is
// narrowed to unsigned.
unsigned Port() { return static_cast<unsigned>(std::stoul(Env("TARVO_STORAGE_PORT", "33061"))); }
std::string User() { return Env("TARVO_STORAGE_USER", "root"); }
std::string Password() { return Env("TARVO_STORAGE_PASSWORD", ""); }

// A working list with one marked 143,999-point KVR and a storage connected to the
// bench database, shared by the benchmarks.
struct Fixture {
  // Constructed inside the function-local static in Shared(); if it throws, the language retries
  // construction on the next call, so every benchmark reports the unreachable server.
  Fixture() {
    if (!storage.Connect(Host(), User(), Password(), kDatabase, Port()))
      throw std::runtime_error("storage server unreachable: " + storage.LastConnectError());
    storage.DeleteGroup("\\");
    list.AddNew("curve", "");
    TKVR& kvr = list.Get(0);
    // Points run from x = 1000.0 in 0.1 steps; for example, point 10 is at x = 1001.0, y =
    // sin(0.01) * 123.456 ≈ 1.2345.
    for (int i = 0; i < kMaxKVRPoints; ++i) kvr.AddXY(1000.0 + i * 0.1, std::sin(i * 0.001) * 123.456);
    list.SetMarked(0, true);
    // The CSV holds the same rows, formatted by FloatToStrExact, so LOAD DATA and SaveMarked
    // handle identical data.
    csv = (std::filesystem::temp_directory_path() / "tarvo_bench_points.csv").string();
    std::ofstream out(csv);
    for (int i = 0; i < kvr.Count(); ++i) {
      out << FloatToStrExact(kvr.Point(i).x) << ',' << FloatToStrExact(kvr.Point(i).y) << '\n';
    }
  }
  // Declared before `storage`, which keeps a pointer to it: members are built in declaration
  // order.
  TKVRList list{""};
  TKVRStorage storage{&list};
  std::string csv;
};

// Benchmarks share one fixture, so each one sees whatever earlier benchmarks left in the list and
// the database.
Fixture& Shared() {
  static Fixture f;
  return f;
}

MYSQL* RawConnection() {
  MYSQL* m = mysql_init(nullptr);
  unsigned on = 1;
  // LOAD DATA LOCAL needs the local-infile option enabled on the client side.
  mysql_optionsv(m, MYSQL_OPT_LOCAL_INFILE, &on);
  mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  if (!mysql_real_connect(m, Host().c_str(), User().c_str(), Password().c_str(), kDatabase, Port(),
                          nullptr, 0))
    throw std::runtime_error(mysql_error(m));
  return m;
}

void Query(MYSQL* m, const std::string& sql) {
  if (mysql_query(m, sql.c_str()) != 0) throw std::runtime_error(mysql_error(m));
  // A statement that returns rows must have its result read and freed before the next query on
  // this connection; mysql_store_result returns null for statements without rows.
  if (MYSQL_RES* r = mysql_store_result(m)) mysql_free_result(r);
}

void BM_SaveMarked(benchmark::State& state) {
  Fixture& f = Shared();
  // Each iteration writes to the same path.
  for (auto _ : state) f.storage.SaveMarked("\\Bench\\");  // replaces the previous copy
  state.SetItemsProcessed(state.iterations() * kMaxKVRPoints);
}

void BM_LoadDataLocalInfile(benchmark::State& state) {
  Fixture& f = Shared();
  MYSQL* m = RawConnection();
  for (auto _ : state) {
    Query(m, "DROP TABLE IF EXISTS bench_infile");
    Query(m, "CREATE TABLE bench_infile (x REAL, y REAL)");
    Query(m, "LOAD DATA LOCAL INFILE '" + f.csv +
                 "' INTO TABLE bench_infile FIELDS TERMINATED BY ',' LINES TERMINATED BY '\\n'");
  }
  Query(m, "DROP TABLE IF EXISTS bench_infile");
  mysql_close(m);
  state.SetItemsProcessed(state.iterations() * kMaxKVRPoints);
}

void BM_LoadKVR(benchmark::State& state) {
  Fixture& f = Shared();
  // Saved before the loop so LoadKVR finds the curve even when this benchmark runs alone.
  f.storage.SaveMarked("\\Bench\\");
  for (auto _ : state) {
    if (f.storage.LoadKVR("\\Bench\\curve") == kStorageNotFound) state.SkipWithError("not stored");
    state.PauseTiming();
    f.list.Delete(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMaxKVRPoints);
}

// The plain client path: SELECT x,y read row by row, each value parsed.
void BM_SelectXYUseResult(benchmark::State& state) {
  Fixture& f = Shared();
  f.storage.SaveMarked("\\Bench\\");
  // The stored points live in a table named after the item id, for example ots_42 for id 42.
  int32_t id = f.storage.FindItem(f.storage.ResolvePath("\\Bench\\"), "curve");
  const std::string sql = "SELECT x,y FROM ots_" + std::to_string(id);
  MYSQL* m = RawConnection();
  for (auto _ : state) {
    if (mysql_real_query(m, sql.data(), sql.size()) != 0) state.SkipWithError(mysql_error(m));
    // mysql_use_result streams rows instead of buffering the whole result; mysql_free_result reads
    // off any rows left, which the next query needs.
    MYSQL_RES* r = mysql_use_result(m);
    double sum = 0;
    while (MYSQL_ROW row = mysql_fetch_row(r)) {
      unsigned long* len = mysql_fetch_lengths(r);
      double x = 0, y = 0;
      // Exactly len bytes are parsed. The sum passed to DoNotOptimize keeps the parsing from being
      // optimized away.
      std::from_chars(row[0], row[0] + len[0], x);
      std::from_chars(row[1], row[1] + len[1], y);
      sum += x + y;
    }
    mysql_free_result(r);
    benchmark::DoNotOptimize(sum);
  }
  mysql_close(m);
  state.SetItemsProcessed(state.iterations() * kMaxKVRPoints);
}

// Keeps added items in a vector, reports nothing as selected and ignores every other view call.
class VectorView : public IStorageListView {
 public:
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void ClearItems() override { items.clear(); }
  void AddItem(TStorageViewItem item) override { items.push_back(std::move(item)); }
  int ItemCount() const override { return static_cast<int>(items.size()); }
  const TStorageViewItem& Item(int i) const override { return items[static_cast<size_t>(i)]; }
  bool Selected(int) const override { return false; }
  void SetStatusText(const std::string&) override {}
  void GroupOpened(const std::string&) override {}
  std::vector<TStorageViewItem> items;
};

void BM_FillView10000(benchmark::State& state) {
  Fixture& f = Shared();
  int32_t group = f.storage.MakeGroup("\\Many\\");
  // Rows from an earlier run are reused; the group is rebuilt only when it does not hold exactly
  // 10,000 rows.
  if (std::stoi(f.storage.SelectValue("SELECT COUNT(*) FROM kvr WHERE parent_id=" +
                                      std::to_string(group))) != 10000) {
    f.storage.DeleteGroup("\\Many\\");
    group = f.storage.MakeGroup("\\Many\\");
    // Builds one INSERT statement in pieces; every row ends with a comma, and the last comma is
    // turned into ';'. Rows 0, 10, …, 9990 get 1 in the third column, which is 1,000 rows.
    std::vector<std::string> batch{"INSERT INTO kvr VALUES "};
    for (int i = 0; i < 10000; ++i)
      batch.push_back("(NULL," + std::to_string(group) + "," + std::to_string(i % 10 == 0) +
                      ",\"item " + std::to_string(i) + "\",\"comment\",\"Глубина\",\"м\",\"\",\"ГК\",\"\",\"\",0),");
    batch.back().back() = ';';
    f.storage.Execute(batch);
  }
  VectorView view;
  tarvo::testing::FakeHost host;
  TVisualKVRStorage visual(f.storage, view, host,
                           [](const std::string&, const std::vector<std::string>&) { return 0; });
  for (auto _ : state) visual.FillView(group);
  // Checked once, after the timed loop.
  if (view.ItemCount() != 10000) state.SkipWithError("wrong item count");
}

// MinTime(2) runs each benchmark for at least two seconds.
BENCHMARK(BM_SaveMarked)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadDataLocalInfile)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_LoadKVR)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SelectXYUseResult)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_FillView10000)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
