// The storage behind the connection record: a list that owns the ports, and the indexes that thread through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "connection/interface.h"
#include "core/export.h"

/// A port in a `TInterfaceList`. It carries its own links, so that an index costs one pointer a port.
struct StoredPort : TInterface {
    explicit StoredPort(const TInterface& port) : TInterface(port) {}

    std::size_t slot = 0;
    /// Where the port stands in the record: the list and every index keep their ports in the order of this key.
    std::uint64_t order = 0;
    StoredPort* nextOfOwner = nullptr;
    StoredPort* nextOfPartner = nullptr;
    StoredPort* nextInCell = nullptr;
};

/// Owns ports and keeps them in the order of their keys, which is the order they were added in unless a port was given
/// an earlier key since. A port keeps its address until it is removed.
class TInterfaceList {
public:
    /// Answers the index of the new copy.
    int Add(const TInterface& port);
    StoredPort& Last() const { return *slots_.back(); }

    /// Throws `std::out_of_range` outside the list. The first call after a removal takes linear time.
    StoredPort* GetAt(int index) const;
    int GetCount() const { return static_cast<int>(slots_.size() - gaps_); }

    void RemoveAll();
    /// Deletes the listed ports, which must be this list's, and empties `listed`. Constant time for each, amortised.
    void RemoveListed(std::vector<StoredPort*>& listed);
    /// Makes room for `count` more calls of `MoveToEnd`, which then cannot fail.
    void ReserveMoves(std::size_t count) {
        if (slots_.size() + count > slots_.capacity()) Grow(slots_.size() + count);
    }
    /// Puts one of this list's ports last, where removing it and adding a copy would put the copy. Where there is no
    /// room for it, the list stays as it was.
    void MoveToEnd(StoredPort& port);
    /// Notes that ports have been given other keys; the list is put in their order again when it is next read by index.
    void MarkKeysChanged() noexcept { keysChanged_ = true; }

private:
    /// Counts more gaps, and closes them all once they are more than half the slots, so that each costs constant time
    /// amortised.
    void AddGaps(std::size_t count);
    /// Exported, as `ReserveMoves` calls it inline.
    PIPEBASE_API void Grow(std::size_t needed);
    void CloseGaps() const;

    mutable std::vector<std::unique_ptr<StoredPort>> slots_;
    mutable std::size_t gaps_ = 0;
    mutable bool keysChanged_ = false;
};

/// Finds the ports filed under a key, in the order of the ports' own keys. They form a ring, which is held by its last
/// port so that filing one more at the end, the common case, is quick even when a damaged file has put them all under
/// one key.
template <class Key, StoredPort* StoredPort::*next, class Hash = std::hash<Key>>
class PortIndex {
public:
    /// The first port under `key` that passes the test, or null.
    template <class Test>
    StoredPort* First(const Key& key, Test test) const {
        const auto ring = rings_.find(key);
        if (ring == rings_.end()) return nullptr;
        for (StoredPort* port = ring->second->*next;; port = port->*next) {
            if (test(*port)) return port;
            if (port == ring->second) return nullptr;
        }
    }

    StoredPort* First(const Key& key) const { return First(key, Any); }

    /// Hands each port under `key` to `visit`, in their order.
    template <class Visit>
    void ForEach(const Key& key, Visit visit) const {
        First(key, [&](StoredPort& port) {
            visit(port);
            return false;
        });
    }

    std::size_t Count(const Key& key) const {
        std::size_t count = 0;
        ForEach(key, [&](const StoredPort&) { ++count; });
        return count;
    }

    /// All that pass the test. The list stays good while the index changes.
    template <class Test>
    std::vector<StoredPort*> All(const Key& key, Test test) const {
        std::vector<StoredPort*> ports;
        First(key, [&](StoredPort& port) {
            if (test(port)) ports.push_back(&port);
            return false;
        });
        return ports;
    }

    std::vector<StoredPort*> All(const Key& key) const { return All(key, Any); }

    /// The ring under `key`, made empty where there is none. Making it is what filing a port may fail at, so that a
    /// caller can do it first and `FileLast` into it after, which cannot fail; it stays good while other keys' rings
    /// go, and an empty one must be filed into before the index is read.
    StoredPort*& Ring(const Key& key) { return rings_.try_emplace(key, nullptr).first->second; }

    void Insert(const Key& key, StoredPort& port) { FileInOrder(Ring(key), port); }

    /// Drops the ring under `key` where it is empty, as one made for a port that could not be filed after all.
    void DropEmpty(const Key& key) noexcept {
        const auto ring = rings_.find(key);
        if (ring != rings_.end() && !ring->second) rings_.erase(ring);
    }

    /// Files the port in the ring that `last` holds, after every port whose key is not greater than its own.
    static void FileInOrder(StoredPort*& last, StoredPort& port) noexcept {
        if (!last || last->order <= port.order) {
            port.*next = last ? std::exchange(last->*next, &port) : &port;
            last = &port;
            return;
        }
        // The last port's key is greater, so the walk stops at it at the latest.
        StoredPort* before = last;
        while ((before->*next)->order <= port.order) before = before->*next;
        port.*next = std::exchange(before->*next, &port);
    }

    /// Files a port that is filed under `key`, and whose key may have changed, where its key now puts it, as erasing
    /// and inserting it would, without making or dropping a ring.
    void Refile(const Key& key, StoredPort& port) noexcept {
        TakeOut(key, port);
        PutBack(key, port);
    }

    /// Takes a port that is filed under `key` out of its ring, and keeps the ring, empty where the port was alone in
    /// it, for `PutBack` to file it into again. The index may not be read in between.
    void TakeOut(const Key& key, StoredPort& port) noexcept { Unlink(rings_.find(key)->second, port); }
    void PutBack(const Key& key, StoredPort& port) noexcept { FileInOrder(rings_.find(key)->second, port); }

    /// The port must be filed under `key`.
    void Erase(const Key& key, StoredPort& port) {
        const auto ring = rings_.find(key);
        StoredPort* before = Before(ring->second, port);
        before->*next = port.*next;
        if (before == &port) {
            rings_.erase(ring);
        } else if (ring->second == &port) {
            ring->second = before;
        }
    }

    void Clear() { rings_.clear(); }

private:
    static bool Any(const TInterface&) { return true; }

    /// Takes the port out of the ring that `last` holds, which is left empty where the port was alone in it.
    static void Unlink(StoredPort*& last, StoredPort& port) noexcept {
        StoredPort* before = Before(last, port);
        before->*next = port.*next;
        if (before == &port) {
            last = nullptr;
        } else if (last == &port) {
            last = before;
        }
    }

    /// The port that leads to `port` in the ring that `last` holds: `port` itself when it is alone there.
    static StoredPort* Before(StoredPort* last, const StoredPort& port) {
        StoredPort* before = last;
        while (before->*next != &port) before = before->*next;
        return before;
    }

    std::unordered_map<Key, StoredPort*, Hash> rings_;
};

/// The cube of space, 0.01 wide, in which a position lies. The cells about the origin are twice as wide.
struct PortCell {
    /// None for a position that is not finite or lies absurdly far out. Nothing is ever found there.
    static std::optional<PortCell> Of(const AcGePoint3d& position);
    bool operator==(const PortCell&) const = default;

    struct Hash {
        std::size_t operator()(const PortCell& cell) const noexcept;
    };

    std::int64_t x, y, z;
};
