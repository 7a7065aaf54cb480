/*
 * Provides small value types for vectors, colours, rotations, rays and matrices, plus a few scalar
 * helpers. The short operations are inline here, while the longer quaternion and matrix routines
 * are only declared. Rotations are built from angles or directions, combined by quaternion
 * products and applied to a Vec3 directly, or turned into a Mat4 by TRS. Rotating a vector and
 * Quat::Inverse expect unit quaternions, so renormalise after long chains of products.
 */
#pragma once
// Small vector maths for the engine and the game: left-handed, y up, angles in degrees
// at the API (Euler helpers) and radians inside. Quaternions are (x, y, z, w).
#include <algorithm>
#include <cmath>

namespace lumo {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison, so values that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // A length of 1e-8 or less gives the zero vector instead of a huge or NaN result, so callers
    // cannot count on unit length.
    Vec2 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped; values outside 0..1 extrapolate.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > 1e-8f ? *this / l : Vec3{}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the sign. Cross(Up(), Forward()) is (1, 0, 0), which is
    // Right(), and LookRotation depends on that order.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies channel by channel, alpha included, without clamping.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    // From 0xRRGGBB.
    static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
        // Bits above the low 24 are ignored, and the bytes are only divided by 255, with no gamma
        // conversion: 0xFF8000 gives (1, 0.502, 0).
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {}; }

    // In a * b the rotation b is applied first, then a. The order matters for rotations about
    // different axes.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix; the quaternion must be unit length. For 90 degrees
    // about y and v (0, 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0) and the last cross product
    // adds (0, 0, -1), giving (1, 0, 0).
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        // A quaternion with almost no length becomes the identity.
        return l > 1e-8f ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // Quaternions store the sine and cosine of half the angle, so 180 degrees about y gives
        // (0, 1, 0, 0).
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation about z, then x, then y (the usual game-engine order), in degrees.
    static Quat Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, {0, 1, 0}) * AngleAxis(ex, {1, 0, 0}) * AngleAxis(ez, {0, 0, 1});
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Degrees in 0..360, inverse of Euler().
    Vec3 EulerAngles() const {
        // This is the sine of the x angle; rounding can push it just past 1, which would make asin
        // return NaN, hence the clamp.
        float sinx = 2.0f * (w * x - y * z);
        sinx = std::clamp(sinx, -1.0f, 1.0f);
        float ex = std::asin(sinx), ey, ez;
        // Above about 89.2 degrees of pitch, y and z turn about nearly the same axis and cannot be
        // separated. The other branch puts the whole turn into y and sets z to 0, so the angles
        // may differ from those passed to Euler().
        if (std::fabs(sinx) < 0.9999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0;
        }
        // fmod keeps the sign of its input, so negative angles are shifted up by a turn: -90
        // becomes 270.
        auto wrap = [](float r) { float d = r * kRad2Deg; d = std::fmod(d, 360.0f); return d < 0 ? d + 360.0f : d; };
        return {wrap(ex), wrap(ey), wrap(ez)};
    }
    // Rotation whose forward (+z) points along forward, with up as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    // Takes the shorter arc; t is not clamped.
    static Quat Slerp(Quat a, Quat b, float t);
    static float Angle(Quat a, Quat b) {
        // The absolute value treats q and -q as the same rotation, so the result is within 0..180.
        // The dot product is the cosine of half the angle, hence the factor 2 below.
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
    }
};

struct Ray {
    Vec3 origin;
    // GetPoint's distance is a true length only while this holds.
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Column-major 4x4 matrix (m[col*4+row]).
struct Mat4 {
    // Defaults to the identity, which code in math.cpp relies on when it fills in only some
    // entries.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    // Translation sits in column 3, so At(0, 3) is m[12].
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;      // with perspective divide
    Vec3 MultiplyVector(Vec3 v) const;     // ignores translation
    Vec4 Multiply(Vec4 v) const;
    Mat4 Inverse() const;
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    // View matrix of a camera at eye looking along its +z (left-handed view space, +z forward).
    static Mat4 LookAt(Vec3 eye, Quat rotation);
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Landing exactly on target prevents overshoot: from 0 to 10 in steps of 3 the values are 3,
    // 6, 9, 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
// The tolerance is absolute. From 128 upwards neighbouring floats lie further apart than the
// default eps, so there it amounts to an exact match.
inline bool Approximately(float a, float b, float eps = 1e-5f) { return std::fabs(a - b) <= eps; }

}  // namespace lumo
