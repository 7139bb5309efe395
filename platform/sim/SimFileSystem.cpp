// In-memory files port with per-call fault injection.
#include "platform/sim/SimFileSystem.h"

#include <algorithm>
#include <cstring>

#include "platform/AsciiCase.h"

namespace suite {

// Characters are compared after AsciiLower, so "Data.TXT" and "data.txt" are neither less than the
// other and count as one key in every map and set that uses Less.
bool SimFileSystem::Less::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
}

// The code is widened to long for the shared schedule; os_error::NONE is kept as given, and Fault
// supplies DefaultFaultCode(op) in its place.
void SimFileSystem::FailCall(FileOp op, int nth, OsError code) {
  m_faults.FailCall(op, nth, static_cast<long>(code));
}

void SimFileSystem::FailReadsFrom(const std::string& name, std::size_t offset) { m_readLimit[name] = offset; }

void SimFileSystem::DenyWrite(const std::string& name, bool deny) {
  if (deny) {
    m_writeDenied.insert(name);
  } else {
    m_writeDenied.erase(name);
  }
}

OsError SimFileSystem::DefaultFaultCode(FileOp op) {
  switch (op) {
    case FileOp::READ:
      return os_error::READ_FAULT;
    case FileOp::WRITE:
    case FileOp::COPY:
      return os_error::DISK_FULL;
    default:
      return os_error::SHARING_VIOLATION;
  }
}

// Each port call runs this before any other check, so the call is counted even when it then fails
// for another reason.
OsStatus SimFileSystem::Fault(FileOp op) { return m_faults.NextStatus(op, DefaultFaultCode(op)); }

// Every open handle is scanned, since several may share one file; names match when neither is Less
// than the other, and forWriting ends true if any matching handle came from CreateWrite.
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

// The last closed value is reused first: with 100 and 101 open, closing 100 and then 101 makes the
// next two opens get 101 and then 100; m_nNext grows only when none is free.
FileHandle SimFileSystem::NewHandle() {
  if (m_closed.empty()) return FileHandle(m_nNext++);
  FileHandle handle = m_closed.back();
  m_closed.pop_back();
  return handle;
}

OsResult<FileHandle> SimFileSystem::OpenRead(const std::string& name) {
  OsStatus fault = Fault(FileOp::OPEN_READ);
  if (!fault) return fault;
  bool writing = false;
  // Existence comes first, so a missing file answers FILE_NOT_FOUND even when DenyRead named it.
  if (m_files.count(name) == 0) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  // The account's rights are looked at before the sharing of other handles.
  if (m_readDenied.count(name) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  if (IsOpen(name, &writing) && writing) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  FileHandle handle = NewHandle();
  m_open[handle] = Open{name, 0, false};
  return handle;
}

OsResult<FileHandle> SimFileSystem::CreateWrite(const std::string& name) {
  OsStatus fault = Fault(FileOp::CREATE_WRITE);
  if (!fault) return fault;
  bool writing = false;
  if (m_writeDenied.count(name) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  // Any open handle on the name, reading or appending too, blocks creation; the content is cleared
  // only after every check passes, so a refused create leaves the file as it was.
  if (IsOpen(name, &writing)) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  m_files[name].clear();
  FileHandle handle = NewHandle();
  m_open[handle] = Open{name, 0, true};
  return handle;
}

OsResult<FileHandle> SimFileSystem::OpenAppend(const std::string& name) {
  OsStatus fault = Fault(FileOp::OPEN_APPEND);
  if (!fault) return fault;
  bool writing = false;
  // The account's rights are looked at before the sharing of other handles.
  if (m_readDenied.count(name) != 0 || m_writeDenied.count(name) != 0) {
    return OsStatus::Failed(os_error::ACCESS_DENIED);
  }
  if (IsOpen(name, &writing) && writing) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  if (m_files.count(name) == 0) m_files[name];  // created empty; an existing file is kept
  FileHandle handle = NewHandle();
  Open open{name, 0, false, true};
  m_open[handle] = open;
  return handle;
}

OsStatus SimFileSystem::Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) {
  *got = 0;
  OsStatus fault = Fault(FileOp::READ);
  if (!fault) return fault;
  auto it = m_open.find(file);
  if (it == m_open.end()) return OsStatus::Failed(os_error::INVALID_HANDLE);
  if (it->second.writing) return OsStatus::Failed(os_error::ACCESS_DENIED);  // opened without FILE_READ_DATA
  const std::string& content = m_files[it->second.name];
  std::size_t position = it->second.position;
  // A position at or past the end gives n = 0, a successful read of nothing, which is how the end
  // of the file shows.
  std::size_t n = position < content.size() ? std::min(size, content.size() - position) : 0;
  if (m_nMaxChunk != 0) n = std::min(n, m_nMaxChunk);
  auto limit = m_readLimit.find(it->second.name);
  // Example: 100 bytes, limit 15, position 10, size 20: n is 20 and 10 + 20 passes 15, so n
  // becomes 5 and the read succeeds; the next read starts at 15 and fails. A read that would
  // deliver nothing never fails here.
  if (limit != m_readLimit.end() && n > 0 && position + n > limit->second) {
    // Deliver what lies before the bad spot, then fail at it.
    if (position >= limit->second) return OsStatus::Failed(os_error::READ_FAULT);
    n = limit->second - position;
  }
  if (n > 0) std::memcpy(buffer, content.data() + position, n);
  it->second.position += n;
  *got = n;
  return OsStatus();
}

OsStatus SimFileSystem::Write(FileHandle file, const void* data, std::size_t size) {
  // Taken before the handle checks, so a planned failure is used up even on a bad handle; a
  // failing write keeps size / 2 bytes, for example 5 of 10, and returns the failure.
  OsStatus fault = Fault(FileOp::WRITE);
  auto it = m_open.find(file);
  if (it == m_open.end()) return OsStatus::Failed(os_error::INVALID_HANDLE);
  if (!(it->second.writing || it->second.appending)) return OsStatus::Failed(os_error::ACCESS_DENIED);
  std::size_t n = fault ? size : size / 2;
  m_files[it->second.name].append(static_cast<const char*>(data), n);
  return fault;
}

void SimFileSystem::Close(FileHandle file) {
  // The fault is dropped: a planned Close failure is counted, but the handle still closes. Only a
  // handle that was open goes on the free list, so closing twice adds its value once.
  static_cast<void>(Fault(FileOp::CLOSE));
  if (m_open.erase(file) != 0) m_closed.push_back(file);
}

OsStatus SimFileSystem::Delete(const std::string& name) {
  OsStatus fault = Fault(FileOp::DELETE_FILE);
  if (!fault) return fault;
  bool writing = false;
  if (m_files.count(name) == 0) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  if (m_writeDenied.count(name) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  if (IsOpen(name, &writing)) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  m_files.erase(name);
  return OsStatus();
}

OsStatus SimFileSystem::Copy(const std::string& from, const std::string& to, bool failIfExists) {
  OsStatus fault = Fault(FileOp::COPY);
  auto source = m_files.find(from);
  bool writing = false;
  if (source == m_files.end()) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  if (failIfExists && m_files.count(to) != 0) return OsStatus::Failed(os_error::FILE_EXISTS);
  if (m_writeDenied.count(to) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  if (IsOpen(to, &writing)) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  std::string content = source->second;
  // The planned failure is taken at the start, but missing source, existing target, access and
  // sharing errors are reported ahead of it; a failing copy leaves the target with the first half
  // of the source, 3 of 7 bytes, and copies no read-only mark.
  if (!fault) {
    m_files[to] = content.substr(0, content.size() / 2);
    return fault;
  }
  m_files[to] = content;
  DenyWrite(to, m_writeDenied.count(from) != 0);
  return OsStatus();
}

OsStatus SimFileSystem::Replace(const std::string& from, const std::string& to) {
  OsStatus fault = Fault(FileOp::REPLACE);
  if (!fault) return fault;
  auto source = m_files.find(from);
  bool writing = false;
  if (source == m_files.end()) return OsStatus::Failed(os_error::FILE_NOT_FOUND);
  if (m_writeDenied.count(to) != 0 && m_files.count(to) != 0) return OsStatus::Failed(os_error::ACCESS_DENIED);
  if (IsOpen(from, &writing) || IsOpen(to, &writing)) return OsStatus::Failed(os_error::SHARING_VIOLATION);
  std::string content = source->second;
  // The mark is read before the source's entry and mark are removed, then set on the target name.
  bool readOnly = m_writeDenied.count(from) != 0;
  m_files.erase(source);
  m_files[to] = content;
  DenyWrite(from, false);
  DenyWrite(to, readOnly);
  return OsStatus();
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
