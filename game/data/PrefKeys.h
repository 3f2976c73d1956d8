#pragma once
// Every key the game keeps in the preference store.

#include <string>

namespace wr::PrefKeys {

inline constexpr const char* FirstRun = "FirstRun";                      ///< string "false"; presence counts
inline constexpr const char* LevelPassed = "LevelPassed";                ///< + vehicle index: integer 1 or 0
inline constexpr const char* PrivacyView = "PrivacyView";                ///< string "true"; presence counts
inline constexpr const char* CenterRateInterval = "CenterRateInterval";  ///< integer, absent 0
inline constexpr const char* AppleNum = "AppleNum";                      ///< integer, absent 1
inline constexpr const char* GoogleNum = "GoogleNum";                    ///< integer, absent 1
inline constexpr const char* ADMissingTexturePathCollection = "ADMissingTexturePathCollection";
inline constexpr const char* AIADMissingTexturePathCollection = "AIADMissingTexturePathCollection";

/// "LevelPassed" followed by the index in decimal, without leading zeros.
inline std::string LevelPassedKey(int vehicleIndex) { return std::string(LevelPassed) + std::to_string(vehicleIndex); }

}  // namespace wr::PrefKeys
