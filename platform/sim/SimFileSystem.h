// In-memory files port with per-call fault injection, for host tests.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/sim/FaultSchedule.h"

namespace suite {

enum class FileOp { OPEN_READ, CREATE_WRITE, READ, WRITE, CLOSE, DELETE_FILE, COPY, REPLACE, OPEN_APPEND, COUNT };

// A file table keyed by name (case-insensitive, as on Windows). Handles are
// small numbers, and as on Windows a closed handle's value is given to the
// next file opened (the last one closed first), so state wrongly kept per
// handle value shows up in tests. Opening follows the sharing of the real port: a file open for
// writing cannot be opened again; a file open for reading (or appending) cannot be created.
// A call fails with the code Windows gives for the same cause (see IFileSystem).
class SimFileSystem : public IFileSystem {
 public:
  OsResult<FileHandle> OpenRead(const std::string& name) override;
  OsResult<FileHandle> CreateWrite(const std::string& name) override;
  OsResult<FileHandle> OpenAppend(const std::string& name) override;
  OsStatus Read(FileHandle file, void* buffer, std::size_t size, std::size_t* got) override;
  OsStatus Write(FileHandle file, const void* data, std::size_t size) override;
  void Close(FileHandle file) override;
  OsStatus Delete(const std::string& name) override;
  OsStatus Copy(const std::string& from, const std::string& to, bool failIfExists) override;
  OsStatus Replace(const std::string& from, const std::string& to) override;

  // Test side.
  void Put(const std::string& name, const std::string& content);
  bool Exists(const std::string& name) const;
  std::string Content(const std::string& name) const;
  std::vector<std::string> Names() const;
  std::size_t OpenHandles() const { return m_open.size(); }
  int Calls(FileOp op) const { return m_faults.Calls(op); }
  // Every call, counted by FileOp; a failing Close still closes.
  FaultSchedule& Faults() { return m_faults; }

  // The nth call of op from now on (1 = the next one) fails, with this
  // error code, or with DefaultFaultCode(op) when it is 0. A failing Write
  // stores half of its bytes first; a failing Copy leaves a half-written
  // target, as an interrupted CopyFileA can.
  void FailCall(FileOp op, int nth = 1, OsError code = os_error::NONE);
  // The code an injected fault planned without one fails with: what the
  // system most often answers for the call when nothing is wrong with the
  // caller (another program holding the file, a full disk, a bad sector).
  static OsError DefaultFaultCode(FileOp op);
  // Reads of this file that reach this offset fail (a file that cannot be
  // read midway).
  void FailReadsFrom(const std::string& name, std::size_t offset);
  // The account may write this file but not read it: every open that asks
  // to read it fails, as CreateFileA does with access denied; creating it
  // anew (CreateWrite) still works, and empties it.
  void DenyRead(const std::string& name) { m_readDenied.insert(name); }
  // The file is read-only (FILE_ATTRIBUTE_READONLY): it opens for reading,
  // but creating it anew, appending to it, deleting it and copying or moving
  // another file over it fail with access denied. The mark stays with the
  // file when it is moved and goes to a copy, as the attribute does.
  void DenyWrite(const std::string& name, bool deny = true);
  // The system delivers at most this many bytes per Read call (0 = no limit).
  void SetMaxReadChunk(std::size_t bytes) { m_nMaxChunk = bytes; }

 private:
  struct Less {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  struct Open {
    std::string name;
    std::size_t position = 0;
    bool writing = false;    // CreateWrite: exclusive, writes at the position
    bool appending = false;  // OpenAppend: shared, reads at the position, writes at the end
  };

  // Counts the call; a failure with the fault's code when one was planned.
  OsStatus Fault(FileOp op);
  bool IsOpen(const std::string& name, bool* forWriting) const;
  FileHandle NewHandle();

  std::map<std::string, std::string, Less> m_files;
  std::map<std::string, std::size_t, Less> m_readLimit;
  std::set<std::string, Less> m_readDenied;
  std::set<std::string, Less> m_writeDenied;
  std::map<FileHandle, Open> m_open;
  std::uintptr_t m_nNext = 100;
  std::vector<FileHandle> m_closed;  // values free for reuse, the last closed at the back
  std::size_t m_nMaxChunk = 0;
  FaultSchedule m_faults;
};

}  // namespace suite
