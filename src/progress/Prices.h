#pragma once
// What the player pays, in coins: the controls that show a price build their labels from these.

namespace progress::price {

/// A continue after a defeat.
inline constexpr int kContinue = 10;
/// The two fighters that are not free (karate is).
inline constexpr int kKungfu = 50;
inline constexpr int kKickbox = 100;

}  // namespace progress::price
