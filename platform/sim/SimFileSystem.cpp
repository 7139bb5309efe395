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

void SimFileSystem::FailCall(FileOp op, int nth) { m_faults.FailCall(op, nth); }

void SimFileSystem::FailReadsFrom(const std::string& name, std::size_t offset) { m_readLimit[name] = offset; }

bool SimFileSystem::Fails(FileOp op) { return m_faults.Next(op); }

bool SimFileSystem::IsOpen(const std::string& name, bool* forWriting) const {
  bool any = false;
  *forWriting = false;
  Less less;
  for (const auto& entry : m_open) {
    if (!less(entry.second.name, name) && !less(name, entry.second.name)) {
      any = true;
      *forWriting = *forWriting || entry.second.writing;
    }
  }
  return any;
}

FileHandle SimFileSystem::NewHandle() {
  if (m_closed.empty()) return FileHandle(m_nNext++);
  FileHandle handle = m_closed.back();
  m_closed.pop_back();
  return handle;
}

FileHandle SimFileSystem::OpenRead(const std::string& name) {
  if (Fails(FileOp::OPEN_READ)) return NO_HANDLE;
  bool writing = false;
  if (m_files.count(name) == 0 || m_readDenied.count(name) != 0 || (IsOpen(name, &writing) && writing))
    return NO_HANDLE;
  FileHandle handle = NewHandle();
  m_open[handle] = Open{name, 0, false};
  return handle;
}

FileHandle SimFileSystem::CreateWrite(const std::string& name) {
  if (Fails(FileOp::CREATE_WRITE)) return NO_HANDLE;
  bool writing = false;
  if (IsOpen(name, &writing)) return NO_HANDLE;
  m_files[name].clear();
  FileHandle handle = NewHandle();
  m_open[handle] = Open{name, 0, true};
  return handle;
}

FileHandle SimFileSystem::OpenAppend(const std::string& name) {
  if (Fails(FileOp::OPEN_APPEND)) return NO_HANDLE;
  bool writing = false;
  if (m_readDenied.count(name) != 0 || (IsOpen(name, &writing) && writing)) return NO_HANDLE;
  if (m_files.count(name) == 0) m_files[name];  // created empty; an existing file is kept
  FileHandle handle = NewHandle();
  Open open{name, 0, false, true};
  m_open[handle] = open;
  return handle;
}

bool SimFileSystem::Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  if (Fails(FileOp::READ)) return false;
  auto it = m_open.find(file);
  if (it == m_open.end() || it->second.writing) return false;
  const std::string& content = m_files[it->second.name];
  std::size_t position = it->second.position;
  std::size_t n = position < content.size() ? std::min(size, content.size() - position) : 0;
  if (m_nMaxChunk != 0) n = std::min(n, m_nMaxChunk);
  auto limit = m_readLimit.find(it->second.name);
  if (limit != m_readLimit.end() && n > 0 && position + n > limit->second) {
    // Deliver what lies before the bad spot, then fail at it.
    if (position >= limit->second) return false;
    n = limit->second - position;
  }
  if (n > 0) std::memcpy(buffer, content.data() + position, n);
  it->second.position += n;
  *got = n;
  return true;
}

bool SimFileSystem::Write(FileHandle file, const void* data, std::size_t size) {
  bool fail = Fails(FileOp::WRITE);
  auto it = m_open.find(file);
  if (it == m_open.end() || !(it->second.writing || it->second.appending)) return false;
  std::size_t n = fail ? size / 2 : size;
  m_files[it->second.name].append(static_cast<const char*>(data), n);
  return !fail;
}

void SimFileSystem::Close(FileHandle file) {
  Fails(FileOp::CLOSE);
  if (m_open.erase(file) != 0) m_closed.push_back(file);
}

bool SimFileSystem::Delete(const std::string& name) {
  if (Fails(FileOp::DELETE_FILE)) return false;
  bool writing = false;
  if (IsOpen(name, &writing)) return false;
  return m_files.erase(name) != 0;
}

bool SimFileSystem::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  bool fail = Fails(FileOp::COPY);
  auto source = m_files.find(from);
  bool writing = false;
  if (source == m_files.end() || IsOpen(to, &writing)) return false;
  if (failIfExists && m_files.count(to) != 0) return false;
  std::string content = source->second;
  if (fail) {
    m_files[to] = content.substr(0, content.size() / 2);
    return false;
  }
  m_files[to] = content;
  return true;
}

bool SimFileSystem::Replace(const std::string& from, const std::string& to) {
  if (Fails(FileOp::REPLACE)) return false;
  auto source = m_files.find(from);
  bool writing = false;
  if (source == m_files.end() || IsOpen(from, &writing) || IsOpen(to, &writing)) return false;
  std::string content = source->second;
  m_files.erase(source);
  m_files[to] = content;
  return true;
}

void SimFileSystem::Put(const std::string& name, const std::string& content) { m_files[name] = content; }

bool SimFileSystem::Exists(const std::string& name) const { return m_files.count(name) != 0; }

std::string SimFileSystem::Content(const std::string& name) const {
  auto it = m_files.find(name);
  return it == m_files.end() ? std::string() : it->second;
}

std::vector<std::string> SimFileSystem::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : m_files) names.push_back(entry.first);
  return names;
}

}  // namespace suite
