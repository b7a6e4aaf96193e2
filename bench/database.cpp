// The player database built from the shipped content and loaded with every record, on the
// real SQLite preference store: a cold first start (new user: the template parsed, every
// typed key written) and a second start on the same store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchRun.h"
#include "foundation/data/DatabaseManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

void Build(benchmark::State& state, game::DatabaseManager*& db) {
  platform::Resources::ClearCache();
  db = game::DatabaseManager::Instance();
  if (!db || !db->contentErrors.empty()) state.SkipWithError("the database did not build cleanly");
}

void BM_DatabaseColdStart(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::Engine engine(NL_RESOURCES_DIR);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = bench::MakeTempDir();
    platform::PlayerPrefs::Open(dir);
    state.ResumeTiming();

    game::DatabaseManager* db = nullptr;
    Build(state, db);

    state.PauseTiming();
    if (db) engine.DestroyImmediate(db->gameObject());
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DatabaseColdStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Count(10, 2))
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

void BM_DatabaseSecondStart(benchmark::State& state) {
  platform::Log::SetStderrLevel(platform::LogLevel::Error);
  platform::Engine engine(NL_RESOURCES_DIR);
  const std::string dir = bench::MakeTempDir();
  platform::PlayerPrefs::Open(dir);
  game::DatabaseManager* db = game::DatabaseManager::Instance();
  if (db) engine.DestroyImmediate(db->gameObject());
  for (auto _ : state) {
    Build(state, db);
    state.PauseTiming();
    if (db) engine.DestroyImmediate(db->gameObject());
    state.ResumeTiming();
  }
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DatabaseSecondStart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::Count(10, 2))
    ->Repetitions(bench::Count(5))
    ->ReportAggregatesOnly(true);

}  // namespace
