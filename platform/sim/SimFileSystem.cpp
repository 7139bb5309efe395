// In-memory files port with per-call fault injection.
#include "platform/sim/SimFileSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiCase.h"

namespace suite {

bool SimFileSystem::Less::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

void SimFileSystem::FailCall(FileOp op, int nth) { faults_.FailCall(op, nth); }

void SimFileSystem::FailReadsFrom(const std::string& name, std::size_t offset) {
  readLimit_[name] = offset;
}

bool SimFileSystem::Fails(FileOp op) { return faults_.Next(op); }

bool SimFileSystem::IsOpen(const std::string& name, bool* forWriting) const {
  bool any = false;
  *forWriting = false;
  Less less;
  for (const auto& entry : open_) {
    if (!less(entry.second.name, name) && !less(name, entry.second.name)) {
      any = true;
      *forWriting = *forWriting || entry.second.writing;
    }
  }
  return any;
}

OsHandle SimFileSystem::NewHandle() {
  if (closed_.empty()) return next_++;
  OsHandle handle = closed_.back();
  closed_.pop_back();
  return handle;
}

OsHandle SimFileSystem::OpenRead(const std::string& name) {
  if (Fails(FileOp::kOpenRead)) return kNoHandle;
  bool writing = false;
  if (files_.count(name) == 0 || (IsOpen(name, &writing) && writing)) return kNoHandle;
  OsHandle handle = NewHandle();
  open_[handle] = Open{name, 0, false};
  return handle;
}

OsHandle SimFileSystem::CreateWrite(const std::string& name) {
  if (Fails(FileOp::kCreateWrite)) return kNoHandle;
  bool writing = false;
  if (IsOpen(name, &writing)) return kNoHandle;
  files_[name].clear();
  OsHandle handle = NewHandle();
  open_[handle] = Open{name, 0, true};
  return handle;
}

bool SimFileSystem::Read(OsHandle file, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  if (Fails(FileOp::kRead)) return false;
  auto it = open_.find(file);
  if (it == open_.end() || it->second.writing) return false;
  const std::string& content = files_[it->second.name];
  std::size_t position = it->second.position;
  std::size_t n = position < content.size() ? std::min(size, content.size() - position) : 0;
  if (maxChunk_ != 0) n = std::min(n, maxChunk_);
  auto limit = readLimit_.find(it->second.name);
  if (limit != readLimit_.end() && n > 0 && position + n > limit->second) {
    // Deliver what lies before the bad spot, then fail at it.
    if (position >= limit->second) return false;
    n = limit->second - position;
  }
  if (n > 0) std::memcpy(buffer, content.data() + position, n);
  it->second.position += n;
  *got = n;
  return true;
}

bool SimFileSystem::Write(OsHandle file, const void* data, std::size_t size) {
  bool fail = Fails(FileOp::kWrite);
  auto it = open_.find(file);
  if (it == open_.end() || !it->second.writing) return false;
  std::size_t n = fail ? size / 2 : size;
  files_[it->second.name].append(static_cast<const char*>(data), n);
  return !fail;
}

void SimFileSystem::Close(OsHandle file) {
  Fails(FileOp::kClose);
  if (open_.erase(file) != 0) closed_.push_back(file);
}

bool SimFileSystem::Delete(const std::string& name) {
  if (Fails(FileOp::kDelete)) return false;
  bool writing = false;
  if (IsOpen(name, &writing)) return false;
  return files_.erase(name) != 0;
}

bool SimFileSystem::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  bool fail = Fails(FileOp::kCopy);
  auto source = files_.find(from);
  bool writing = false;
  if (source == files_.end() || IsOpen(to, &writing)) return false;
  if (failIfExists && files_.count(to) != 0) return false;
  std::string content = source->second;
  if (fail) {
    files_[to] = content.substr(0, content.size() / 2);
    return false;
  }
  files_[to] = content;
  return true;
}

bool SimFileSystem::Replace(const std::string& from, const std::string& to) {
  if (Fails(FileOp::kReplace)) return false;
  auto source = files_.find(from);
  bool writing = false;
  if (source == files_.end() || IsOpen(from, &writing) || IsOpen(to, &writing)) return false;
  std::string content = source->second;
  files_.erase(source);
  files_[to] = content;
  return true;
}

void SimFileSystem::Put(const std::string& name, const std::string& content) { files_[name] = content; }

bool SimFileSystem::Exists(const std::string& name) const { return files_.count(name) != 0; }

std::string SimFileSystem::Content(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

std::vector<std::string> SimFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : files_) names.push_back(entry.first);
  return names;
}

}  // namespace suite
