/*
 * Implements the colour, scalar, vector and rotation helpers as functions without stored state;
 * SmoothDamp alone has its caller carry a value, the velocity, between calls. Angle helpers build
 * on Repeat and DeltaAngle, and rotation helpers convert between degrees and radians at the edge.
 * Axes and directions of near-zero length give the identity rotation instead of a division.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  return LerpUnclamped(a, b, math::Clamp01(t));
}
Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float Repeat(float t, float length) {
  // Floor makes negative input wrap upwards: t = -30 with length 360 gives -30 + 360 = 330.
  return std::clamp(t - std::floor(t / length) * length, 0.f, length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20. A half turn stays +180.
  float d = Repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * deltaTime;
  // Approximates e^-x: smoothTime 0.2 and deltaTime 0.02 give x = 0.2 and a factor of about 0.819.
  float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = std::clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step passed the target, as from 0 towards 10 with output 10.5; the value then
  // stops at 10 with zero velocity.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.f;
  }
  return output;
}

float NormalizeAngle(float degrees) {
  float r = std::fmod(degrees, 360.f);
  if (r < 0) r += 360.f;
  // A tiny negative remainder plus 360 can round to 360 itself, which is outside the range.
  if (r >= 360.f) r = 0.f;
  return r;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Clamp01(t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
  Vector3 d = target - current;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.f) return target;
  return current + d / len * maxDistance;
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-9f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(const Vector3& d) {
  // Applied Z first, then X, then Y.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; m[col][row] in glm.
  glm::mat3 m = glm::mat3_cast(q);
  float sinX = -m[2][1];  // row 1, column 2
  // Rounding can push the value just past 1, where asin returns NaN.
  sinX = std::clamp(sinX, -1.f, 1.f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold Z into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  return {NormalizeAngle(x * kRad2Deg), NormalizeAngle(y * kRad2Deg), NormalizeAngle(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Identity();
  Vector3 f = forward / len;
  Vector3 r = glm::cross(up, f);
  // Up parallel to forward gives no right vector, so +Z stands in for up; if forward runs along Z
  // as well, +X becomes right.
  if (glm::length(r) < 1e-6f) {
    r = glm::cross(Vector3(0, 0, 1), f);
    if (glm::length(r) < 1e-6f) r = Vector3(1, 0, 0);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value; the dot is the cosine of half the
  // angle.
  float dot = std::fabs(glm::dot(a, b));
  if (dot > 0.999999f) return 0.f;
  return 2.f * std::acos(std::min(dot, 1.f)) * kRad2Deg;
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Clamp01(t);
  // Negating b keeps the blend on the shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
               a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::slerp(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.f) return to;
  // For rotations 90 degrees apart and maxDegrees 30, t is 1/3; min stops the turn at the target.
  return glm::slerp(from, to, std::min(1.f, maxDegrees / angle));
}

Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s) {
  Matrix4x4 m = glm::mat4_cast(r);
  // Scaling the rotation's columns equals R * S, so a point is scaled, then rotated, then moved.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t, 1.f);
  return m;
}

}  // namespace math
}  // namespace platform
