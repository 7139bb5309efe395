// The summary of a loader run.
#include "loader/LoadReport.h"

#include <algorithm>

namespace suite {

// Linear search by problem name; returns m_problems.end() when no problem of that name has been
// added, which Add and Withdraw both test for.
std::vector<CLoadReport::Problem>::iterator CLoadReport::Find(const std::string& what) {
  return std::find_if(m_problems.begin(), m_problems.end(),
                      [&](const Problem& entry) { return entry.first == what; });
}

void CLoadReport::Add(const std::string& what, const std::string& where) {
  auto problem = Find(what);
  if (problem == m_problems.end()) {
    m_problems.push_back({what, {where}});
    return;
  }
  // A problem already listed keeps its place; a where already under it is skipped, so entries stay
  // unique and in first-met order.
  std::vector<std::string>& entries = problem->second;
  if (std::find(entries.begin(), entries.end(), where) == entries.end()) entries.push_back(where);
}

void CLoadReport::Withdraw(const std::string& what, const std::string& where) {
  auto problem = Find(what);
  if (problem == m_problems.end()) return;
  std::vector<std::string>& entries = problem->second;
  // Removes every copy of where, then drops the problem once its last entry is gone, so Empty()
  // turns true again.
  entries.erase(std::remove(entries.begin(), entries.end(), where), entries.end());
  if (entries.empty()) m_problems.erase(problem);
}

std::string CLoadReport::Text() const {
  std::string text = HEADING;
  for (const auto& problem : m_problems) {
    // Each problem begins after a blank line, as "what:", followed by one line per entry.
    text += "\n\n" + problem.first + ":";
    for (const std::string& entry : problem.second) text += "\n" + entry;
  }
  return text;
}

}  // namespace suite
