// The game's log: plain lines, no levels. Lines go to standard error by default; tests capture them.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
  public:
    // Writes one line (from any thread).
    static void line(std::string_view text);

    // Every line written since the last call (or since capture began).
    static std::vector<std::string> take();
    // While capturing, lines are kept for `take` and not echoed (unless echo is on).
    static void capture(bool on);
    static void echo(bool on);
    // An extra sink that receives every line (the control protocol, the debug overlay).
    static void setSink(std::function<void(std::string_view)> sink);

  private:
    static std::mutex& mutex();
};

}  // namespace platform
