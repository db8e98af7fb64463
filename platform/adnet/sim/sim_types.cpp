/*
 * Gives the simulated networks their text output, their call log and their small shared services.
 * The name() and describe() functions turn enums, calls and visible ads into readable lines.
 * CallLog keeps a bounded number of calls in a compact form, with each identifier stored once and
 * referred to by number, and rebuilds full AdCall values when they are read; a mutex guards both
 * lists. The detail functions supply pooled memory, convert seconds to clock units and decide
 * whether a load fails.
 */
#include "platform/adnet/sim/sim_types.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <new>
#include <utility>

#include "platform/sanitizer.hpp"

namespace platform::adnet::sim {

// The switches here have no default, so a compiler can warn when an enumerator is added without a
// name. The final "?" covers values outside the enumeration.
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

// The width has no meaning for a full-width banner: {0, 50, true} gives "full-width x50", {320,
// 50, false} gives "320x50".
std::string describe(const BannerDims& size) {
    if (size.fullWidth) return "full-width x" + std::to_string(size.height);
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

}  // namespace

// Optional parts appear only when set, in a fixed order. Creating a banner "b1" of the second
// network reads: second create banner "b1" full-width x50.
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
    std::string text;
    describeInto(text, ad);
    return text;
}

// Overwrites `text` but can reuse its storage, which helps a caller that describes ads repeatedly.
// The size is left out for full-screen ads, as in: second interstitial "i1" full-screen.
void describeInto(std::string& text, const ShowingAd& ad) {
    text.assign(name(ad.network))
        .append(" ")
        .append(name(ad.kind))
        .append(" \"")
        .append(ad.adId)
        .append("\"");
    if (ad.position != ScreenPosition::FullScreen) {
        char size[48] = {};
        if (ad.size.fullWidth)
            std::snprintf(size, sizeof size, " full-width x%d", ad.size.height);
        else
            std::snprintf(size, sizeof size, " %dx%d", ad.size.width, ad.size.height);
        text.append(size);
    }
    text.append(" ").append(name(ad.position));
}

// record() makes room before it adds, so the calls never outgrow this reservation; the identifiers
// may.
CallLog::CallLog() {
    calls_.reserve(kKeptCalls);
    ids_.reserve(16);
}

// The caller must hold the mutex. The number is an index into ids_ and holds until record() next
// renumbers the list.
std::uint32_t CallLog::idNumber(std::string_view id) {
    for (std::size_t i = 0; i < ids_.size(); ++i)
        if (ids_[i] == id) return static_cast<std::uint32_t>(i);
    ids_.emplace_back(id);
    return static_cast<std::uint32_t>(ids_.size() - 1);
}

void CallLog::record(const AdCall& call, std::string_view id) {
    std::lock_guard lock(mutex_);
    // Dropping the older half at once, rather than one call each time, spreads the cost of moving
    // the rest over many calls. This must come before idNumber() below, since it may renumber the
    // identifiers.
    if (calls_.size() >= kKeptCalls) {
        calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(kKeptCalls / 2));
        // Identifiers no kept call uses go too (a process that made up identifiers all day).
        if (ids_.size() > kKeptCalls / 2) {
            std::vector<detail::AdString> used;
            for (Kept& k : calls_) {
                const detail::AdString& text = ids_[k.id];
                auto at = std::find(used.begin(), used.end(), text);
                // Taken before push_back(), which may invalidate `at`. For a text not yet in
                // `used` this is the index it is about to get: with ids a, b, c and kept calls 2,
                // 0, 2, `used` becomes c, a and the calls become 0, 1, 0.
                k.id = static_cast<std::uint32_t>(at - used.begin());
                if (at == used.end()) used.push_back(text);
            }
            ids_.swap(used);
        }
    }
    Kept k;
    k.network = call.network;
    k.type = call.type;
    k.kind = call.kind;
    k.childDirected = call.childDirected;
    k.testMode = call.testMode;
    k.id = idNumber(id);
    k.position = call.position;
    k.size = call.size;
    calls_.push_back(k);
}

AdCall CallLog::made(const Kept& k) const {
    AdCall call;
    call.network = k.network;
    call.type = k.type;
    call.kind = k.kind;
    call.id.assign(ids_[k.id].data(), ids_[k.id].size());
    call.childDirected = k.childDirected;
    call.testMode = k.testMode;
    call.position = k.position;
    call.size = k.size;
    return call;
}

std::vector<AdCall> CallLog::take() {
    std::lock_guard lock(mutex_);
    std::vector<AdCall> out;
    out.reserve(calls_.size());
    for (const Kept& k : calls_) out.push_back(made(k));
    // The identifiers stay, so later calls that use them again get the same numbers.
    calls_.clear();
    return out;
}

std::vector<AdCall> CallLog::peek() const {
    std::lock_guard lock(mutex_);
    std::vector<AdCall> out;
    out.reserve(calls_.size());
    for (const Kept& k : calls_) out.push_back(made(k));
    return out;
}

namespace detail {

namespace {

// Blocks of 16 bytes to 64 KiB, one free list per power of two; a freed block holds the link to the next.
// A class whose list is empty takes a chunk of blocks from the heap at once (4 KiB, or one block if that is
// larger; each chunk of a class twice the last, up to 64 KiB), so that the first ads of a kind do not each
// allocate. Chunks are never given back. Larger blocks come from the heap and go back to it.
constexpr std::size_t kSmallestClass = 4;  // 16 bytes
// Classes 0 to 12 hold blocks of 2^(class + 4) bytes; the value 13 itself stands for "too large".
constexpr std::size_t kClasses = 13;       // up to 64 KiB
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = 65536;

struct FreeBlock {
    FreeBlock* next;
};

struct AdPool {
    std::mutex mutex;
    std::array<FreeBlock*, kClasses> free{};
    std::array<std::size_t, kClasses> nextChunk{};  // bytes of the class's next chunk (0: the first)
};

AdPool& adPool() {
    // Never deleted, so that objects destroyed during program exit can still give their blocks
    // back.
    static AdPool* pool = new AdPool;
    return *pool;
}

// The class of a block of `bytes`, or kClasses if it is too large for the pool.
std::size_t sizeClass(std::size_t bytes) {
    // Rounds up to the next power of two: 100 bytes pass 16, 32 and 64 and stop at 128, class 3.
    std::size_t c = 0;
    while (c < kClasses && (std::size_t{1} << (c + kSmallestClass)) < bytes) ++c;
    return c;
}

}  // namespace

void* adAllocate(std::size_t bytes) {
    const std::size_t c = sizeClass(bytes);
    // Under a sanitizer each block comes from the heap, so that the tool can track it.
    // adDeallocate() must make the same choice, or a block would go back to the wrong place.
    if (platform::kUnderSanitizer || c == kClasses) return ::operator new(bytes);
    AdPool& pool = adPool();
    std::lock_guard lock(pool.mutex);
    if (!pool.free[c]) {
        const std::size_t block = std::size_t{1} << (c + kSmallestClass);
        std::size_t& chunk = pool.nextChunk[c];
        if (chunk == 0) chunk = std::max(block, kFirstChunk);
        auto* bytes = static_cast<unsigned char*>(::operator new(chunk));
        // Carves from the end, so the list starts at the lowest address. Both sizes are powers of
        // two, so nothing is left over: 128-byte blocks get 32 from the first 4096 bytes.
        for (std::size_t at = chunk; at >= block; at -= block)
            pool.free[c] = new (bytes + at - block) FreeBlock{pool.free[c]};
        // Reached only after the allocation succeeded; if operator new throws, the size for the
        // next attempt is not doubled.
        chunk = std::max(block, std::min(chunk * 2, kLargestChunk));
    }
    FreeBlock* taken = pool.free[c];
    pool.free[c] = taken->next;
    return taken;
}

// `bytes` must fall in the same class as the size asked for at allocation, as the block itself
// does not record it.
void adDeallocate(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = sizeClass(bytes);
    if (platform::kUnderSanitizer || c == kClasses) {
        ::operator delete(block);
        return;
    }
    AdPool& pool = adPool();
    std::lock_guard lock(pool.mutex);
    pool.free[c] = new (block) FreeBlock{pool.free[c]};
}

Micros toMicros(double seconds) {
    if (!(seconds > 0.0)) return 0;  // negative and NaN durations count as none
    // Rounds to the nearest microsecond, so 0.0000016 s becomes 2.
    return static_cast<Micros>(std::llround(seconds * 1e6));
}

const char* loadFailureText(const Behaviour& behaviour, const Reachability& reachability,
                            std::string_view adId) {
    // The order decides which message wins: an empty identifier comes before being offline, and
    // both come before the configured outcome, so even Fill fails while offline.
    if (adId.empty()) return kEmptyIdMessage;
    if (!reachability.reachable()) return kOfflineMessage;
    switch (behaviour.outcome) {
        case Outcome::Fill:
            return nullptr;
        case Outcome::NoFill:
            return kNoFillMessage;
        case Outcome::Failure:
            // Points into `behaviour`, so the caller must copy the text before that object
            // changes; loadFailure() returns such a copy.
            return behaviour.failMessage.c_str();
    }
    return nullptr;
}

std::optional<std::string> loadFailure(const Behaviour& behaviour, const Reachability& reachability,
                                       std::string_view adId) {
    if (const char* text = loadFailureText(behaviour, reachability, adId)) return std::string(text);
    return std::nullopt;
}

}  // namespace detail

}  // namespace platform::adnet::sim
