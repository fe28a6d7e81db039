// Throughput of read_text_file on whole documents, and of its two main steps in memory.
//
// The documents come from LORVANE_BENCH_UTF8_FILE and LORVANE_BENCH_GBK_FILE (text_throughput.sh
// makes 50 MB ones from Chinese prose). Without them the program writes its own 16 MB documents
// of random Chinese and ASCII into a temporary folder and removes them at the end.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/platform/whole_file.h"
#include "core/text/gb18030_decoder.h"
#include "core/text/text_commands.h"
#include "core/text/utf8.h"

namespace {

namespace fs = std::filesystem;
using lorvane::Outcome;

// A lower bound: prose stops at the first piece that reaches it, so the UTF-8 document can run
// over by a few bytes, while the GBK one shrinks a little when its punctuation is converted.
constexpr size_t kFallbackSize = 16u << 20;

// Lines of Chinese words with some ASCII words and punctuation, about one byte in five ASCII.
template <typename PutHanzi>
std::string prose(size_t size, PutHanzi putHanzi) {
  // The fixed seed gives the same text on each run, so figures from different runs compare.
  std::mt19937 random(20240611);
  std::string text;
  // Covers the overshoot: the longest piece, README.md with its space, is 10 bytes, so the text
  // ends at most 9 bytes past `size`.
  text.reserve(size + 64);
  const char* ascii[] = {"Markdown", "GBK", "2024", "README.md", "`code`", "**bold**", "v0.1"};
  while (text.size() < size) {
    const auto roll = static_cast<unsigned>(random() % 100);
    // One roll picks one piece: 0 to 79 a hanzi, 80 to 89 an ASCII word, 90 to 93 a comma, 94 to
    // 96 a full stop, 97 to 99 a line break.
    if (roll < 80) {
      putHanzi(text, random);
    } else if (roll < 90) {
      text += ascii[random() % std::size(ascii)];
      text += ' ';
    } else if (roll < 97) {
      text += roll < 94 ? "\xEF\xBC\x8C" : "\xE3\x80\x82";  // ，。 as UTF-8; fixed below for GBK
    } else {
      text += '\n';
    }
  }
  return text;
}

std::string utf8Prose(size_t size) {
  return prose(size, [](std::string& text, std::mt19937& random) {
    // Draws U+4E00 to U+9FA4, which all take three bytes in UTF-8. U+4E2D, for example, becomes E4
    // B8 AD.
    const auto cp = static_cast<uint32_t>(0x4E00 + random() % (0x9FA5 - 0x4E00));
    text += static_cast<char>(0xE0 | (cp >> 12));
    text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (cp & 0x3F));
  });
}

// GB2312 hanzi (leads B0-F7, trails A1-FE) with ASCII; punctuation as ASCII commas and stops.
std::string gbkProse(size_t size) {
  std::string text = prose(size, [](std::string& out, std::mt19937& random) {
    out += static_cast<char>(0xB0 + random() % (0xF7 - 0xB0 + 1));
    out += static_cast<char>(0xA1 + random() % (0xFE - 0xA1 + 1));
  });
  std::string gbk;
  gbk.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // No generated GBK pair can be mistaken for these marks: 8C, 80 and 82 lie above ASCII and
    // below A1, the lowest lead or trail byte. Near the end of the text compare sees fewer than
    // three bytes and does not match.
    if (text.compare(i, 3, "\xEF\xBC\x8C") == 0 || text.compare(i, 3, "\xE3\x80\x82") == 0) {
      gbk += text[i] == '\xEF' ? "\xA3\xAC" : "\xA1\xA3";  // ，。 in GBK
      i += 2;
    } else {
      gbk += text[i];
    }
  }
  return gbk;
}

struct Documents {
  std::string utf8Path;
  std::string gbkPath;
  fs::path ownFolder;  // set when the program wrote the documents itself
};

Documents findDocuments() {
  Documents docs;
  const char* utf8 = std::getenv("LORVANE_BENCH_UTF8_FILE");
  const char* gbk = std::getenv("LORVANE_BENCH_GBK_FILE");
  // Both variables must be set; one alone is ignored and both documents are generated.
  if (utf8 && gbk) {
    docs.utf8Path = utf8;
    docs.gbkPath = gbk;
    return docs;
  }
  std::string pattern = (fs::temp_directory_path() / "lorvane-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  docs.ownFolder = pattern;
  docs.utf8Path = (docs.ownFolder / "utf8.md").string();
  docs.gbkPath = (docs.ownFolder / "gbk.md").string();
  // Each temporary stream closes at the end of its statement, so the data is flushed before main
  // reads the files back.
  std::ofstream(docs.utf8Path, std::ios::binary) << utf8Prose(kFallbackSize);
  std::ofstream(docs.gbkPath, std::ios::binary) << gbkProse(kFallbackSize);
  return docs;
}

std::string bytesOf(const std::string& path) {
  lorvane::WholeFile file = lorvane::readWholeFile(path);
  if (file.status != lorvane::WholeFile::Status::kRead) std::abort();
  // A member is not moved implicitly on return; without std::move the whole document would be
  // copied.
  return std::move(file.bytes);
}

void readTextFileBench(benchmark::State& state, const std::string& path, const char* expected) {
  const int64_t size = static_cast<int64_t>(fs::file_size(path));
  std::string label;
  for (auto _ : state) {
    Outcome outcome = lorvane::readTextFile(path);
    benchmark::DoNotOptimize(outcome);
    if (!outcome.ok()) {
      state.SkipWithError(outcome.error().c_str());
      return;
    }
    label = outcome.value()["encoding"].get<std::string>();
  }
  // Another encoding would mean a different decoding path was timed, so the run is reported as an
  // error.
  if (label != expected) state.SkipWithError(("read as " + label).c_str());
  state.SetLabel(label);
  state.SetBytesProcessed(state.iterations() * size);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so anything left is rejected here, before any
  // document is written.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Documents docs = findDocuments();
  // These must live until the runs end: the lambdas below capture them and `docs` by reference and
  // run only inside RunSpecifiedBenchmarks.
  const std::string utf8Bytes = bytesOf(docs.utf8Path);
  const std::string gbkBytes = bytesOf(docs.gbkPath);

  benchmark::RegisterBenchmark("read_text_file/utf-8", readTextFileBench, docs.utf8Path, "utf-8")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read_text_file/gbk", readTextFileBench, docs.gbkPath, "gbk")
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("read_whole_file/utf-8", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lorvane::readWholeFile(docs.utf8Path));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8Bytes.size()));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("is_valid_utf8/utf-8", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lorvane::isValidUtf8(utf8Bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(utf8Bytes.size()));
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("decode_gb18030/gbk", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(lorvane::decodeGb18030(gbkBytes));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(gbkBytes.size()));
  })->Unit(benchmark::kMillisecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Empty when the environment named the documents, which must then stay.
  if (!docs.ownFolder.empty()) fs::remove_all(docs.ownFolder);
  return 0;
}
