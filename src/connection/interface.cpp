/*
 * Copies, clears and moves single ports, and gathers the ports of a source into a list. Clearing
 * and copying both go through the assignment operator, whose mid point member ignores assignment,
 * so that point survives either.
 */
#include "connection/interface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "cad/geometry/matrix.h"
#include "connection/messages.h"

TInterface::TInterface(const TInterface& other) = default;
TInterface& TInterface::operator=(const TInterface& other) = default;
TInterface& TInterface::operator=(TInterface&& other) noexcept = default;

void TInterface::CopyFrom(const TInterface& other) {
    *this = other;
}

void TInterface::Reset() {
    TInterface blank;
    blank.type_ = type_;
    blank.notCompareRule_ = notCompareRule_;
    CopyFrom(blank);
}

void TInterface::GetSize(double& width, double& height) const {
    width = width_;
    height = height_;
}

namespace {

/// A size past what single precision holds is kept as the largest it does, not as an infinity; one that is no number
/// is no size.
float SinglePrecisionSize(double size) {
    if (std::isnan(size)) return 0;
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Clamped while still a double, since converting a value outside the range of float is
    // undefined: 1e39 becomes about 3.4e38.
    return static_cast<float>(std::clamp(size, -kLargest, kLargest));
}

}  // namespace

void TInterface::SetSize(double width, double height) {
    width_ = SinglePrecisionSize(width);
    height_ = SinglePrecisionSize(height);
}

void TInterface::SetCompareRule(int compareRule, int notCompareRule) {
    compareRule_ = static_cast<std::int16_t>(compareRule);
    notCompareRule_ = static_cast<std::int16_t>(notCompareRule);
}

void TInterface::GetDescr(CString& text) const {
    if (description_) text = *description_;
}

void TInterface::SetDescr(const wchar_t* text) {
    // A new string is made rather than the old one changed, as copies of this port may share that.
    description_ = text ? std::make_shared<const std::wstring>(text) : nullptr;
}

void TInterface::TransformBy(const AcGeMatrix3d& transform) {
    position_.transformBy(transform);
    // A vector takes no translation: a move by (10, 0, 0) shifts the position only.
    outDir_.transformBy(transform);
}

void TInterface::OtherBeforeTransformBy(const TInterfaceModifyMsg& message) {
    // After a move by (5, 0, 0), a port at (15, 0, 0) goes back to (10, 0, 0); then owner and
    // partner change places.
    TransformBy(message.GetTransform().inverse());
    std::swap(owner_, connectObject_);
}

TInterfaces PortSource::Ports() const {
    TInterfaces ports;
    const int count = GetInterfaceCount();
    ports.reserve(std::max(count, 0));
    for (int index = 0; index < count; ++index) {
        TInterface port;
        // Places in the list need not match indices: if port 1 of 0 to 2 does not answer, port 2
        // comes second.
        if (GetInterface(index, port)) ports.append(port);
    }
    return ports;
}
