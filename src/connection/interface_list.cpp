#include "connection/interface_list.h"

#include <algorithm>
#include <cmath>

int TInterfaceList::Add(const TInterface& port) {
    slots_.push_back(std::make_unique<StoredPort>(port));
    slots_.back()->slot = slots_.size() - 1;
    return GetCount() - 1;
}

StoredPort* TInterfaceList::GetAt(int index) const {
    if (gaps_ > 0 || keysChanged_) CloseGaps();
    return slots_.at(static_cast<std::size_t>(index)).get();
}

void TInterfaceList::RemoveAll() {
    slots_.clear();
    gaps_ = 0;
    keysChanged_ = false;
}

void TInterfaceList::RemoveListed(std::vector<StoredPort*>& listed) {
    for (const StoredPort* port : listed) slots_[port->slot].reset();
    const std::size_t count = listed.size();
    listed.clear();
    AddGaps(count);
}

void TInterfaceList::Grow(std::size_t needed) {
    // As pushing would grow it, so that reserving before every few moves stays linear.
    slots_.reserve(std::max(needed, 2 * slots_.capacity()));
}

void TInterfaceList::MoveToEnd(StoredPort& port) {
    // The new slot comes first: a slot emptied before it was made would lose the port when making it failed.
    slots_.emplace_back();
    slots_.back() = std::move(slots_[port.slot]);
    port.slot = slots_.size() - 1;
    AddGaps(1);
}

void TInterfaceList::AddGaps(std::size_t count) {
    gaps_ += count;
    if (gaps_ > slots_.size() / 2) CloseGaps();
}

void TInterfaceList::CloseGaps() const {
    std::erase(slots_, nullptr);
    // A stable sort, so that ports of one key keep the order they had; it sorts in place where it finds no room.
    if (std::exchange(keysChanged_, false)) {
        std::ranges::stable_sort(slots_, {}, [](const std::unique_ptr<StoredPort>& port) { return port->order; });
    }
    for (std::size_t slot = 0; slot < slots_.size(); ++slot) slots_[slot]->slot = slot;
    gaps_ = 0;
}

std::optional<PortCell> PortCell::Of(const AcGePoint3d& position) {
    constexpr double kFarthest = 1e16;  // Keeps the cell numbers within 64 bits.
    for (const double coordinate : {position.x, position.y, position.z}) {
        if (!(std::abs(coordinate) < kFarthest)) return std::nullopt;
    }
    const auto number = [](double coordinate) { return static_cast<std::int64_t>((coordinate + 0.005) * 100); };
    return PortCell{number(position.x), number(position.y), number(position.z)};
}

std::size_t PortCell::Hash::operator()(const PortCell& cell) const noexcept {
    // Ports lie on regular grids, so the numbers are mixed well.
    std::uint64_t hash = 0;
    for (const std::int64_t number : {cell.x, cell.y, cell.z}) {
        hash = (hash ^ static_cast<std::uint64_t>(number)) * 0x9E3779B97F4A7C15U;
        hash ^= hash >> 32;
    }
    return hash;
}
