#include "app/control/control_lines.hpp"

namespace app {

std::optional<std::string> ControlLines::next() {
    for (;;) {
        // Bytes already searched are not searched again, so a long line that arrives in many pieces
        // costs its length once.
        const std::size_t nl = buffer_.find('\n', start_ + scanned_);
        if (nl == std::string::npos) {
            scanned_ = pending();
            return std::nullopt;
        }
        std::size_t end = nl;
        if (end > start_ && buffer_[end - 1] == '\r') --end;
        std::string line = buffer_.substr(start_, end - start_);
        start_ = nl + 1;
        scanned_ = 0;
        if (!line.empty()) return line;
    }
}

void ControlLines::compact() {
    buffer_.erase(0, start_);
    start_ = 0;
}

bool ControlLines::overlong() const {
    return pending() >= maxLine_ && scanned_ >= pending();
}

}  // namespace app
