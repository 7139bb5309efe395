// What a run of the loader could not do, beyond what its fixed boxes say:
// gathered while the screens are written, and shown once, as one summary,
// before the restart prompt, so that a run with several problems stops at
// one box instead of one per screen.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace suite {

class CLoadReport {
 public:
  static constexpr const char* HEADING = "Not every default value was loaded.";

  // Lists where (a key path, a value name) under the problem what. Problems
  // keep the order they were first met in, and so do the entries of each;
  // an entry met again (the same problem at the next screen) is listed once.
  void Add(const std::string& what, const std::string& where);
  // Takes where off the list of what again (a HID instance written after
  // all by a later screen); a problem left with no entry goes.
  void Withdraw(const std::string& what, const std::string& where);
  bool Empty() const { return m_problems.empty(); }
  // HEADING, then each problem after a blank line: what, ":", and its
  // entries one a line.
  std::string Text() const;

 private:
  using Problem = std::pair<std::string, std::vector<std::string>>;
  std::vector<Problem>::iterator Find(const std::string& what);

  std::vector<Problem> m_problems;
};

}  // namespace suite
