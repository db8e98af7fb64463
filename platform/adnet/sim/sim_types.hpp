#pragma once

// What the simulated ad networks share: how a network behaves, what it is showing, the call log and the
// reachability switch.
//
// The simulations stand in for the real SDKs wherever the game runs (the window, the headless autoplay,
// the tests). They take time only from their advance() calls, so a latency is in simulated seconds and a
// run is the same every time. Each network decides the outcome of a load when it is requested (from its
// Behaviour and the reachability switch at that moment) and delivers it `latency` seconds later.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/reachability.hpp"

namespace platform::adnet::sim {

enum class NetworkId { First, Second, Video };

enum class Outcome {
    Fill,     // every load succeeds
    NoFill,   // every load fails with kNoFillMessage
    Failure,  // every load fails with Behaviour::failMessage
};

inline constexpr const char* kNoFillMessage = "No fill";
inline constexpr const char* kOfflineMessage = "Network Error";
inline constexpr const char* kEmptyIdMessage = "Invalid request: empty ad identifier";

struct Behaviour {
    Outcome outcome = Outcome::Fill;
    std::string failMessage = "Internal error";
    double latency = 0.5;  // simulated seconds from a load request to its result
    // A shown full-screen ad closes itself after this many seconds (the headless autoplay); unset, it stays
    // until close() is called (the window passes its close control back).
    std::optional<double> autoCloseAfter;
    double videoLength = 3.0;  // a video closed this long after it was shown counts as watched to the end
    std::string rewardType = "coins";  // the first network's reward
    double rewardAmount = 10.0;
    double retryAfter = 5.0;  // the video network refills a placement that failed to fill after this long
};

enum class AdKind { None, Banner, Interstitial, RewardedVideo, Video };

enum class ScreenPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, FullScreen };

// A banner's size in points; fullWidth banners span the screen and report width 0.
struct BannerDims {
    int width = 0;
    int height = 0;
    bool fullWidth = false;
    bool operator==(const BannerDims&) const = default;
};

// One ad on screen. `id` names this appearance (a banner hidden and shown again gets a new one); pass it
// back to close() or click().
struct ShowingAd {
    NetworkId network = NetworkId::First;
    std::uint64_t id = 0;
    AdKind kind = AdKind::None;
    std::string adId;  // ad-unit or placement identifier
    ScreenPosition position = ScreenPosition::FullScreen;
    BannerDims size;  // zero for full-screen ads
    bool operator==(const ShowingAd&) const = default;
};

// Lists of what is shown are filled in place, so that reading them again allocates nothing once they
// have held as many ads: an entry is written over the one at its place (keeping its text's storage),
// entries cut off the end are kept aside with their storage (per thread) and come back when a list
// grows again.
namespace detail {
inline std::vector<ShowingAd>& spareShown() {
    thread_local std::vector<ShowingAd> spare = [] {
        std::vector<ShowingAd> v;
        v.reserve(16);
        return v;
    }();
    return spare;
}
}  // namespace detail

// Cuts `out` to its first `n` entries, keeping the rest aside (see above).
inline void keepShown(std::vector<ShowingAd>& out, std::size_t n) {
    std::vector<ShowingAd>& spare = detail::spareShown();
    while (out.size() > n) {
        spare.push_back(std::move(out.back()));
        out.pop_back();
    }
}

// Room ahead for a list of up to `count` ads with identifiers of usual length: `out` holds that many, and
// that many more entries with their storage are kept aside (per thread) for it. Reading a list of that
// many into `out` then allocates nothing even the first time.
inline void makeShownRoom(std::vector<ShowingAd>& out, std::size_t count) {
    constexpr std::size_t kUsualId = 64;
    out.reserve(count);
    std::vector<ShowingAd>& spare = detail::spareShown();
    spare.reserve(spare.size() + count);
    for (std::size_t i = 0; i < count; ++i) spare.emplace_back().adId.reserve(kUsualId);
}

// Puts an ad at `n` of `out` and counts it (see above). `reuse` false: a list made to be handed out
// (showing()) takes nothing from the entries kept aside, which would leave with it.
inline void putShown(std::vector<ShowingAd>& out, std::size_t& n, bool reuse, NetworkId network,
                     std::uint64_t id, AdKind kind, std::string_view adId, ScreenPosition position,
                     BannerDims size) {
    if (n == out.size()) {
        std::vector<ShowingAd>& spare = detail::spareShown();
        if (!reuse || spare.empty()) {
            out.emplace_back();
        } else {
            out.push_back(std::move(spare.back()));
            spare.pop_back();
        }
    }
    ShowingAd& a = out[n++];
    a.network = network;
    a.id = id;
    a.kind = kind;
    a.adId.assign(adId);
    a.position = position;
    a.size = size;
}

// Click is not a request of the game's: it is a tap on an ad that leaves the app (an ad click-through),
// recorded so that tests can see every one.
enum class CallType { Initialize, Create, Register, Load, Show, Hide, Destroy, Click };

// One request the game made of a network. Queries (is it loaded, is it ready) are not recorded.
struct AdCall {
    NetworkId network = NetworkId::First;
    CallType type = CallType::Initialize;
    AdKind kind = AdKind::None;  // None for start-up
    std::string id;              // application, ad-unit, placement or game identifier
    // A first-network load tagged for child-directed treatment; a second-network create, load or show,
    // or a video-network start-up or show, made while the network's child-directed setting was on.
    bool childDirected = false;
    bool testMode = false;                   // video-network start-up
    std::optional<ScreenPosition> position;  // first-network banner creation, second-network banner show
    std::optional<BannerDims> size;          // banner creation
    bool operator==(const AdCall&) const = default;
};

// One line per call, e.g. `first load rewarded-video "unit" child-directed` or
// `first create banner "unit" 320x50 top-left`.
std::string describe(const AdCall& call);
std::string describe(const ShowingAd& ad);
// The same written over `out`, in its storage.
void describeInto(std::string& out, const ShowingAd& ad);
std::vector<std::string> describe(const std::vector<AdCall>& calls);
const char* name(NetworkId network);
const char* name(AdKind kind);
const char* name(ScreenPosition position);

namespace detail {

// Storage for the ads, listeners and identifiers the networks make as the game asks for them: a pool
// that keeps what was given back, by size (powers of two), so that an ad made in play (a banner
// replaced, a listener added) takes the storage an earlier one left and allocates nothing. Any thread;
// never destroyed (the game may hold an ad past its network). The sanitizer builds use the heap
// directly, so that their checks see each ad's own memory. Our own rather than the standard library's
// pool resources, which the browser build's library lacks.
void* adAllocate(std::size_t bytes);
void adDeallocate(void* block, std::size_t bytes) noexcept;

// A standard allocator over the ad storage. It holds nothing: every one gives and takes the same blocks.
template <class T>
struct AdAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the ad storage's blocks are new's");
    AdAllocator() = default;
    template <class U>
    AdAllocator(const AdAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(adAllocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) noexcept { adDeallocate(block, n * sizeof(T)); }
    template <class U>
    friend bool operator==(const AdAllocator&, const AdAllocator<U>&) noexcept {
        return true;
    }
};

using AdString = std::basic_string<char, std::char_traits<char>, AdAllocator<char>>;
template <class T>
using AdVector = std::vector<T, AdAllocator<T>>;

// std::allocate_shared from the ad storage.
template <class T, class... Args>
std::shared_ptr<T> makeShared(Args&&... args) {
    return std::allocate_shared<T>(AdAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace detail

// Thread-safe: the first network records from its own thread too. The app itself never takes the calls
// (only tests and the control protocol do), so the log keeps the most recent ones: once kKeptCalls are
// held, the older half goes, and a process that plays all day runs in bounded memory.
//
// Recording allocates nothing once the identifier has been seen: a call is kept as its fields and the
// number of its identifier in a table of the identifiers met so far (a network uses a handful), in
// storage reserved for kKeptCalls; take() and peek() make the AdCalls.
class CallLog {
  public:
    static constexpr std::size_t kKeptCalls = 2048;
    CallLog();
    void record(const AdCall& call) { record(call, call.id); }
    // `call` with `id` as its identifier (call.id is not read): a network records a call without making
    // a string of its identifier.
    void record(const AdCall& call, std::string_view id);
    std::vector<AdCall> take();  // the calls since the last take(), oldest first
    std::vector<AdCall> peek() const;

  private:
    struct Kept {
        NetworkId network = NetworkId::First;
        CallType type = CallType::Initialize;
        AdKind kind = AdKind::None;
        bool childDirected = false;
        bool testMode = false;
        std::uint32_t id = 0;  // in ids_
        std::optional<ScreenPosition> position;
        std::optional<BannerDims> size;
    };
    AdCall made(const Kept& kept) const;
    std::uint32_t idNumber(std::string_view id);

    mutable std::mutex mutex_;
    std::vector<Kept> calls_;
    std::vector<detail::AdString> ids_;  // in the ad storage (an identifier first met in play)
};

// The simulated connection switch, readable from any thread.
class SimReachability final : public Reachability {
  public:
    bool reachable() const override { return reachable_.load(); }
    void setReachable(bool reachable) { reachable_.store(reachable); }

  private:
    std::atomic<bool> reachable_{true};
};

namespace detail {

// Simulated time is kept in whole microseconds so that many small advances add up exactly.
using Micros = std::int64_t;
Micros toMicros(double seconds);

// A network's timeline of scheduled actions lives in reused slots (a `Slot` has `pending`, set while it
// is scheduled, `due` and `seq`, its order of scheduling), so that scheduling in play allocates nothing
// once the timeline has grown. `takeSlot` makes a free slot (a new one where none is free) pending at
// `due`; its other fields are the caller's to set.
template <class Slot>
Slot& takeSlot(std::vector<Slot>& timeline, Micros due, std::uint64_t seq) {
    auto slot = std::find_if(timeline.begin(), timeline.end(), [](const Slot& s) { return !s.pending; });
    if (slot == timeline.end()) slot = timeline.emplace(timeline.end());
    slot->pending = true;
    slot->due = due;
    slot->seq = seq;
    return *slot;
}
// The earliest pending slot due by `target` (by due time, then order of scheduling), or null.
template <class Slot>
Slot* nextDue(std::vector<Slot>& timeline, Micros target) {
    Slot* next = nullptr;
    for (Slot& s : timeline)
        if (s.pending && s.due <= target &&
            (!next || s.due < next->due || (s.due == next->due && s.seq < next->seq)))
            next = &s;
    return next;
}

// The failure message of a load requested now, or nothing if it will fill.
std::optional<std::string> loadFailure(const Behaviour& behaviour, const Reachability& reachability,
                                       std::string_view adId);
// The same without making a string: null if it will fill, else the message (Behaviour::failMessage's
// own text for Outcome::Failure, valid while the behaviour is unchanged).
const char* loadFailureText(const Behaviour& behaviour, const Reachability& reachability,
                            std::string_view adId);

// Folds one on-screen ad (every field its ShowingAd would hold) into a running fingerprint of what a
// network shows, without building the ShowingAd: the window asks every frame, and building the list of
// what is showing allocates (a vector, and strings longer than the short-string buffer).
inline constexpr std::uint64_t kEmptyFingerprint = 1469598103934665603ull;
inline std::uint64_t foldShown(std::uint64_t h, NetworkId network, std::uint64_t id, AdKind kind,
                               std::string_view adId, ScreenPosition position, BannerDims size) {
    for (std::uint64_t v :
         {static_cast<std::uint64_t>(network), id, static_cast<std::uint64_t>(kind),
          static_cast<std::uint64_t>(std::hash<std::string_view>{}(adId)),
          static_cast<std::uint64_t>(position), static_cast<std::uint64_t>(size.width),
          static_cast<std::uint64_t>(size.height), static_cast<std::uint64_t>(size.fullWidth)})
        h = (h ^ v) * 1099511628211ull;
    return h;
}

}  // namespace detail

}  // namespace platform::adnet::sim
