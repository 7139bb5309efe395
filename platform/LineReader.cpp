// Reads a file through the files port as lines of any length.
#include "platform/LineReader.h"

#include <utility>

namespace suite {

LineReader::LineReader(IFileSystem& files, OsHandle file, bool loneCrEndsLine, std::size_t chunk,
                       std::string carried)
    : files_(files),
      file_(file),
      loneCrEndsLine_(loneCrEndsLine),
      buffer_(chunk == 0 ? 1 : chunk),
      carried_(std::move(carried)) {}

std::string LineReader::Leftover() const {
  return carried_ + std::string(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                                buffer_.begin() + static_cast<std::ptrdiff_t>(end_));
}

// Makes at least one more byte available; false at the end or on an error.
bool LineReader::Fill() {
  if (begin_ < end_) return true;
  if (!carried_.empty()) {
    // Bytes carried over from an earlier reader come first.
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

LineReader::Result LineReader::Next(std::string& line) {
  line.clear();
  bool pendingCr = false;  // the line so far ends with a CR
  while (Fill()) {
    if (pendingCr) {
      if (buffer_[begin_] == '\n') {
        line.push_back('\n');
        ++begin_;
      }
      return Result::kLine;  // CR LF, or a lone CR
    }
    std::size_t i = begin_;
    while (i < end_ && buffer_[i] != '\n' && !(loneCrEndsLine_ && buffer_[i] == '\r')) ++i;
    if (i < end_) {
      line.append(buffer_.data() + begin_, i + 1 - begin_);
      begin_ = i + 1;
      if (buffer_[i] == '\n') return Result::kLine;
      pendingCr = true;
      continue;
    }
    line.append(buffer_.data() + begin_, end_ - begin_);
    begin_ = end_;
  }
  if (failed_) {
    line.clear();
    return Result::kError;
  }
  return line.empty() ? Result::kEnd : Result::kLine;
}

}  // namespace suite
