#include "platform/adnet/sim/sim_types.hpp"

#include <cmath>
#include <utility>

namespace platform::adnet::sim {

const char* name(NetworkId network) {
    switch (network) {
        case NetworkId::First:
            return "first";
        case NetworkId::Second:
            return "second";
        case NetworkId::Video:
            return "video";
    }
    return "?";
}

const char* name(AdKind kind) {
    switch (kind) {
        case AdKind::None:
            return "";
        case AdKind::Banner:
            return "banner";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded-video";
        case AdKind::Video:
            return "video";
    }
    return "?";
}

const char* name(ScreenPosition position) {
    switch (position) {
        case ScreenPosition::Top:
            return "top";
        case ScreenPosition::Bottom:
            return "bottom";
        case ScreenPosition::TopLeft:
            return "top-left";
        case ScreenPosition::TopRight:
            return "top-right";
        case ScreenPosition::BottomLeft:
            return "bottom-left";
        case ScreenPosition::BottomRight:
            return "bottom-right";
        case ScreenPosition::FullScreen:
            return "full-screen";
    }
    return "?";
}

namespace {

const char* name(CallType type) {
    switch (type) {
        case CallType::Initialize:
            return "initialize";
        case CallType::Create:
            return "create";
        case CallType::Register:
            return "register";
        case CallType::Load:
            return "load";
        case CallType::Show:
            return "show";
        case CallType::Hide:
            return "hide";
        case CallType::Destroy:
            return "destroy";
        case CallType::Click:
            return "click";
    }
    return "?";
}

std::string describe(const BannerDims& size) {
    if (size.fullWidth) return "full-width x" + std::to_string(size.height);
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

std::string describe(const AdCall& call) {
    std::string text = std::string(name(call.network)) + " " + name(call.type);
    if (call.kind != AdKind::None) text += std::string(" ") + name(call.kind);
    text += " \"" + call.id + "\"";
    if (call.childDirected) text += " child-directed";
    if (call.testMode) text += " test-mode";
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on `" " + std::string`.
    if (call.size) {
        text += ' ';
        text += describe(*call.size);
    }
    if (call.position) text += std::string(" ") + name(*call.position);
    return text;
}

std::vector<std::string> describe(const std::vector<AdCall>& calls) {
    std::vector<std::string> lines;
    lines.reserve(calls.size());
    for (const AdCall& call : calls) lines.push_back(describe(call));
    return lines;
}

std::string describe(const ShowingAd& ad) {
    std::string text = std::string(name(ad.network)) + " " + name(ad.kind) + " \"" + ad.adId + "\"";
    if (ad.position != ScreenPosition::FullScreen) {
        text += ' ';
        text += describe(ad.size);
    }
    text += std::string(" ") + name(ad.position);
    return text;
}

void CallLog::record(AdCall call) {
    std::lock_guard lock(mutex_);
    if (calls_.size() >= kKeptCalls)
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKeptCalls / 2));
    calls_.push_back(std::move(call));
}

std::vector<AdCall> CallLog::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(calls_, {});
}

std::vector<AdCall> CallLog::peek() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

namespace detail {

Micros toMicros(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN durations count as none
    return static_cast<Micros>(std::llround(seconds * 1e6));
}

std::optional<std::string> loadFailure(const Behaviour& behaviour, const Reachability& reachability,
                                       const std::string& adId) {
    if (adId.empty()) return std::string(kEmptyIdMessage);
    if (!reachability.reachable()) return std::string(kOfflineMessage);
    switch (behaviour.outcome) {
        case Outcome::Fill:
            return std::nullopt;
        case Outcome::NoFill:
            return std::string(kNoFillMessage);
        case Outcome::Failure:
            return behaviour.failMessage;
    }
    return std::nullopt;
}

}  // namespace detail

}  // namespace platform::adnet::sim
