#pragma once
// What the player pays, and what an advertisement or a challenge gives, in coins: the controls that show an amount
// build their labels from these.

namespace progress {

namespace price {

/// A continue after a defeat.
inline constexpr int kContinue = 10;
/// The two fighters that are not free (karate is).
inline constexpr int kKungfu = 50;
inline constexpr int kKickbox = 100;

}  // namespace price

namespace reward {

/// A watched advertisement, in the fight's menus and in the main menu's challenge menu.
inline constexpr int kWatchedAd = 10;
/// The gift opened by an advertisement: from kGiftMin to kGiftMax coins, both included.
inline constexpr int kGiftMin = 20;
inline constexpr int kGiftMax = 30;
/// A won challenge one and two.
inline constexpr int kChallengeOne = 100;
inline constexpr int kChallengeTwo = 200;

}  // namespace reward

}  // namespace progress
