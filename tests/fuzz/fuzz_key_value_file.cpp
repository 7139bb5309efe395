// Fuzz target: key=value files with arbitrary contents, keys and values:
// a lookup, a rewrite with at most one failing file call, and a lookup of
// the rewritten file. A rewrite either leaves the file exactly as it was
// (and says why in a box) or rewrites it so that it still holds every line
// it held before, in order, except the lines that hold the key.
//
// Input: fault (low 4 bits: the file call that fails, 8 and above none;
// high 4 bits: which call of that kind, from 1), the most bytes the system
// delivers per read (0: no limit), key length, value length, the key, the
// value, then the file's contents.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/KeyValueFile.h"
#include "platform/sim/SimFileSystem.h"
#include "tests/fuzz/FuzzInput.h"

namespace suite {
namespace {

const char SETTINGS_FILE[] = "bbmcfg.txt";

// Where a match of `pattern` can stand: either a list of end positions so
// far, or every position from `from` on.
struct Reach {
  std::vector<std::size_t> at;
  bool open = false;
  std::size_t from = 0;
};

// The rewritten file as a pattern: the kept lines word for word (a lone LF
// line comes back as CR LF), and for each run of lines that held the key a
// stretch of any text that holds "=" value CR LF -- unless the key holds a
// CR, which can put it across the pieces the lines are cut into.
bool HoldsEveryOtherLine(const std::string& before, const std::string& after, const std::string& key,
                         const std::string& value) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < before.size();) {
    std::size_t end = before.find('\n', start);
    end = end == std::string::npos ? before.size() : end + 1;
    lines.push_back(before.substr(start, end - start));
    start = end;
  }
  const std::string marker = "=" + value + "\r\n";
  const bool needMarker = key.find('\r') == std::string::npos;
  Reach reach;
  reach.at.push_back(0);
  bool inKeyLines = false;
  auto closeKeyLines = [&]() {
    if (!inKeyLines) return;
    inKeyLines = false;
    if (reach.at.empty()) return;
    std::size_t first = reach.at.front();
    reach.at.clear();
    if (needMarker) {
      std::size_t found = after.find(marker, first);
      if (found == std::string::npos) return;
      first = found + marker.size();
    }
    reach.open = true;
    reach.from = first;
  };
  for (const std::string& line : lines) {
    if (line.find(key) != std::string::npos) {
      inKeyLines = true;
      continue;
    }
    closeKeyLines();
    const std::string expected = line == "\n" ? "\r\n" : line;
    std::vector<std::size_t> next;
    if (reach.open) {
      for (std::size_t p = after.find(expected, reach.from); p != std::string::npos;
           p = after.find(expected, p + 1)) {
        next.push_back(p + expected.size());
      }
    } else {
      for (std::size_t p : reach.at) {
        if (after.compare(p, expected.size(), expected) == 0) next.push_back(p + expected.size());
      }
    }
    reach.open = false;
    reach.at = next;
    if (reach.at.empty()) return false;
  }
  closeKeyLines();
  if (reach.open) return reach.from <= after.size();
  for (std::size_t p : reach.at) {
    if (p == after.size()) return true;
  }
  return false;
}

}  // namespace
}  // namespace suite

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace suite;
  FuzzInput input(data, size);
  const std::uint8_t fault = input.Byte();
  const std::uint8_t chunk = input.Byte();
  const std::size_t keyLength = input.Byte();
  const std::size_t valueLength = input.Byte();
  const std::string key = input.Bytes(keyLength);
  const std::string value = input.Bytes(valueLength);
  const std::string content = input.Rest();

  SimFileSystem files;
  files.Put(SETTINGS_FILE, content);
  files.SetMaxReadChunk(chunk);
  CKeyValueFile kv(files);

  const std::string UNTOUCHED = "\x01untouched";
  std::string found = UNTOUCHED;
  const CKeyValueFile::Found result = kv.GetValue(SETTINGS_FILE, key, found);
  // The file is there and reads whole: it has the key's value, or not.
  FUZZ_CHECK(result == CKeyValueFile::Found::VALUE || result == CKeyValueFile::Found::NO_KEY ||
             result == CKeyValueFile::Found::NO_VALUE);
  if (result != CKeyValueFile::Found::VALUE) {
    FUZZ_CHECK(found == UNTOUCHED);
  } else {
    FUZZ_CHECK(!found.empty());
    FUZZ_CHECK(found.find('=') == std::string::npos);
    FUZZ_CHECK(content.find(found) != std::string::npos);
  }

  const bool failing = (fault & 0x0F) < static_cast<int>(FileOp::COUNT);
  if (failing) files.FailCall(static_cast<FileOp>(fault & 0x0F), 1 + (fault >> 4));
  const bool rewritten = kv.SetValue(SETTINGS_FILE, key, value) == CKeyValueFile::Saved::SAVED;
  const std::string after = files.Content(SETTINGS_FILE);
  if (!failing) FUZZ_CHECK(rewritten);
  if (rewritten) {
    FUZZ_CHECK(HoldsEveryOtherLine(content, after, key, value));
  } else {
    FUZZ_CHECK(after == content);
  }
  FUZZ_CHECK(files.Exists(SETTINGS_FILE));
  FUZZ_CHECK(!files.Exists(CKeyValueFile::TEMP_FILE_NAME));
  FUZZ_CHECK(files.OpenHandles() == 0);

  // The rewritten file reads like any other.
  found = UNTOUCHED;
  if (kv.GetValue(SETTINGS_FILE, key, found) != CKeyValueFile::Found::VALUE) FUZZ_CHECK(found == UNTOUCHED);
  FUZZ_CHECK(files.OpenHandles() == 0);
  return 0;
}
