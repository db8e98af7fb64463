// The control protocol's line framing: bytes in, command lines out, in bounded memory and linear time.
//
// Bytes are appended as they arrive; `next` cuts the next complete line (without its "\n", and without
// a "\r" before it, so "\r\n" clients work) in constant time, moving an offset instead of erasing from
// the front; `compact` drops what was handed out, once per batch. Blank lines are skipped. At most
// `maxLine` bytes wait unhandled: `room` says how many more may be appended, and a partial line that
// fills the buffer can never end within the limit (`overlong`). A line may hold any bytes at all, NUL
// and invalid UTF-8 included; the session answers them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace app {

class ControlLines {
  public:
    explicit ControlLines(std::size_t maxLine) : maxLine_(maxLine) {}

    void append(std::string_view bytes) { buffer_.append(bytes); }
    // How many more bytes may be appended now.
    std::size_t room() const { return pending() >= maxLine_ ? 0 : maxLine_ - pending(); }
    // The next complete line that is not blank, if there is one.
    std::optional<std::string> next();
    // Drops the bytes already handed out (call once per batch of `next`).
    void compact();
    // A partial line as long as the limit: its client can never send a good one.
    bool overlong() const;
    std::size_t pending() const { return buffer_.size() - start_; }
    void clear() {
        buffer_.clear();
        start_ = 0;
        scanned_ = 0;
    }

  private:
    std::size_t maxLine_;
    std::string buffer_;
    std::size_t start_ = 0;    // the first byte not yet handed out
    std::size_t scanned_ = 0;  // bytes from start_ known to hold no newline
};

}  // namespace app
