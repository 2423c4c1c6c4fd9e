// The tolerances by which points coincide and directions agree.
//
// Every comparison takes a tolerance that defaults to the global one, read at the time of the call.
#pragma once

class AcGeTol {
public:
    constexpr AcGeTol() = default;
    constexpr explicit AcGeTol(double both) : point_(both), vector_(both) {}

    /// The greatest distance between two points that count as one.
    constexpr double equalPoint() const { return point_; }
    /// The greatest difference between two vectors that count as one.
    constexpr double equalVector() const { return vector_; }
    constexpr void setEqualPoint(double value) { point_ = value; }
    constexpr void setEqualVector(double value) { vector_ = value; }

private:
    double point_ = 1e-6;
    double vector_ = 1e-6;
};

struct AcGeContext {
    static AcGeTol gTol;
};

/// Sets both global tolerances until the end of the scope.
class TTempGeTol {
public:
    [[nodiscard]] explicit TTempGeTol(double tolerance) { AcGeContext::gTol = AcGeTol(tolerance); }
    ~TTempGeTol() { AcGeContext::gTol = saved_; }
    TTempGeTol(const TTempGeTol&) = delete;
    TTempGeTol& operator=(const TTempGeTol&) = delete;

private:
    AcGeTol saved_ = AcGeContext::gTol;
};

/// A vector shorter than this is rounding noise and has no direction. It does not follow the global tolerance, which
/// callers raise as far as 1.0 while they go on working with unit vectors.
inline constexpr double kNegligibleLength = 1e-10;
