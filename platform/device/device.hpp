// The device's services that the game uses: opening web addresses, quitting, network reachability.
//
// Opening an address accepts only http, https and store ("market:", "itms-apps:") addresses, none with
// control characters, store addresses also without shell metacharacters; anything else is refused with
// a log line. The desktop opener runs the OS's opener with the address as one argument,
// never through a shell. Backends may replace the opener (the SDL backend uses SDL's own; the headless
// one records the addresses).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

bool isOpenableUrl(const std::string& url);

class Device {
  public:
    virtual ~Device() = default;
    // Opens the address in the system's browser or store. Returns false when refused or failed.
    bool openUrl(const std::string& url);
    virtual void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Network reachability: a simulated switch until a backend gives a real answer.
    virtual bool reachable() const { return reachable_; }
    void setReachable(bool on) { reachable_ = on; }

    const std::vector<std::string>& openedUrls() const { return opened_; }

  protected:
    // Actually opens a checked address.
    virtual bool openChecked(const std::string& url);

  private:
    std::vector<std::string> opened_;
    bool quitRequested_ = false;
    bool reachable_ = true;
};

// Records addresses instead of opening them (headless runs and tests).
class RecordingDevice : public Device {
  protected:
    bool openChecked(const std::string&) override { return true; }
};

}  // namespace platform
