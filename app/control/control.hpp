// The control protocol: drive the game from outside, one JSON command per line, one JSON answer per line.
//
// Commands (the "cmd" field names the command; every answer has "ok", and "error" when not ok):
//   {"cmd":"step","frames":N[,"dt":S]}  or {"cmd":"step","seconds":S[,"dt":S]}
//   {"cmd":"press","x":X,"y":Y}  {"cmd":"move","x":X,"y":Y}  {"cmd":"release"}     (world points)
//   {"cmd":"back","held":true|false}
//   {"cmd":"tap","name":"nextButton"}                     (a UI button, by object name)
//   {"cmd":"find","name":N} or {"cmd":"find","tag":T}     (the object, see describeObject)
//   {"cmd":"snapshot"}                                     (every live object of the open scene)
//   {"cmd":"state"}    (game state by field name, stage number, scene, stored settings, log lines since last
//   read)
//   {"cmd":"ads"}      (calls made to the simulated ad networks since the last read)
//   {"cmd":"setAds","network":"first|second|video","outcome":"fill|nofill|fail"[,"latency":S][,"offline":B]}
//   {"cmd":"load","scene":NAME}   {"cmd":"quit"}
// A malformed line, an unknown command or a missing field gets an error answer naming the problem, and
// the game goes on; so does a line that is not UTF-8 (answers are always UTF-8: an invalid byte in a text
// that comes from outside is answered as U+FFFD). A "step" runs at most kFrameLimit frames, however its
// seconds and dt are chosen. Each command that steps runs whole engine frames before it answers.
#pragma once

#include <string>
#include <vector>

#include "engine/backend/headless/headless.hpp"

namespace platform::adnet::sim {
class SimAdNetworks;
}

namespace app {

class ControlSession {
  public:
    // Headless: every input command steps one frame and "step" runs frames before answering.
    // Real time (the window): the game runs on its own clock; input commands queue their events for the
    // next frame and "step" answers at once with the game time.
    enum class Clock { Stepped, RealTime };
    ControlSession(eng::Headless& headless, platform::adnet::sim::SimAdNetworks* ads,
                   Clock clock = Clock::Stepped);
    // Handles one line and returns the one-line answer.
    std::string handle(const std::string& line);
    bool quitRequested() const { return quit_; }
    // The most frames one command may run (a "step" of more is refused, naming the limit).
    static constexpr int kFrameLimit = 1000000;
    void setFrameLimit(int frames) { frameLimit_ = frames; }
    // Lines logged since the last "state" read (the session collects them through the log sink).
    void addLogLine(std::string line) { logs_.push_back(std::move(line)); }

  private:
    // The commands, as a table of name -> handler with the fields each needs (control.cpp).
    struct Request;
    struct Command;
    static const std::vector<Command>& commands();

    void pointer(eng::PointerEvent::Kind kind, eng::Vec2 world);
    eng::Headless& h_;
    platform::adnet::sim::SimAdNetworks* ads_;
    Clock clock_;
    eng::Vec2 lastPointer_{};
    std::vector<std::string> logs_;
    int frameLimit_ = kFrameLimit;
    bool quit_ = false;
};

}  // namespace app
