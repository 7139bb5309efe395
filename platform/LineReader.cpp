// Reads a file through the files port as lines of any length.
#include "platform/LineReader.h"

#include <utility>

namespace suite {

LineReader::LineReader(IFileSystem& files, OsHandle file, bool loneCrEndsLine, std::size_t chunk)
    : files_(files), file_(file), loneCrEndsLine_(loneCrEndsLine), buffer_(chunk == 0 ? 1 : chunk) {}

// Makes at least one more byte available; false at the end or on an error.
bool LineReader::Fill() {
  if (begin_ < end_) return true;
  if (!carried_.empty()) {
    // Bytes handed back come first.
    if (carried_.size() > buffer_.size()) buffer_.resize(carried_.size());
    carried_.copy(buffer_.data(), carried_.size());
    begin_ = 0;
    end_ = carried_.size();
    carried_.clear();
    return true;
  }
  if (failed_ || ended_) return false;
  std::size_t got = 0;
  begin_ = end_ = 0;
  if (!files_.Read(file_, buffer_.data(), buffer_.size(), &got)) {
    failed_ = true;
    return false;
  }
  if (got == 0) {
    ended_ = true;
    return false;
  }
  end_ = got;
  return true;
}

void LineReader::PutBack(std::size_t crs) {
  if (crs == 0) return;
  carried_ = std::string(crs, '\r') + carried_ +
             std::string(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                         buffer_.begin() + static_cast<std::ptrdiff_t>(end_));
  begin_ = end_ = 0;
}

LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  // CRs met after the text of the line, held until the byte after them
  // tells what they are: a run of CRs that an LF ends is one line ending
  // with that LF (CR LF, and the CR CR LF that converting line endings
  // twice leaves); otherwise the first CR ends the line alone and the
  // others start the lines after it.
  std::size_t crs = 0;
  while (Fill()) {
    if (crs > 0) {
      char next = buffer_[begin_];
      if (next == '\r') {
        ++crs;
        ++begin_;
        continue;
      }
      if (next == '\n') {
        line.append(crs, '\r');
        line.push_back('\n');
        ++begin_;
      } else {
        line.push_back('\r');
        PutBack(crs - 1);
      }
      return Result::kLine;
    }
    std::size_t i = begin_;
    while (i < end_ && buffer_[i] != '\n' && !(loneCrEndsLine_ && buffer_[i] == '\r')) ++i;
    if (i < end_) {
      line.append(buffer_.data() + begin_, i - begin_);
      begin_ = i + 1;
      if (buffer_[i] == '\n') {
        line.push_back('\n');
        return Result::kLine;
      }
      crs = 1;
      continue;
    }
    line.append(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
  }
  if (failed_) {
    line.clear();
    return Result::kError;
  }
  if (crs > 0) {
    // The file ends in CRs: the first ends this line, the others follow.
    line.push_back('\r');
    PutBack(crs - 1);
  }
  return line.empty() ? Result::kEnd : Result::kLine;
}

}  // namespace suite
