#pragma once
// The looks a fighter can wear: the three player fighters and the nine street enemies, three per city.

namespace content {

enum class PlayerStyle { Karate, Kungfu, Kickbox };

enum class EnemyStyle {
    TokyoYakuza,      // pale suit, red shirt, gold chain, shades, slicked hair
    TokyoBosozoku,    // embroidered biker coat, pompadour, surgical mask
    TokyoDelinquent,  // school tracksuit, bleached spiky hair
    MoscowGopnik,     // striped tracksuit and flat cap
    MoscowBruiser,    // leather jacket, shaved head
    MoscowHeavy,      // padded coat, ushanka, felt boots, beard
    WashingtonPunk,   // hoodie with the hood up
    WashingtonBiker,  // leather vest over a tee, bandana, beard
    WashingtonAgent,  // black suit, tie, shades, earpiece
};

constexpr int kEnemyStyleCount = 9;

}  // namespace content
