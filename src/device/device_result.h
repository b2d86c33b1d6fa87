#pragma once

namespace keyvane {

// What one command of the keyboard's protocol came to. The values are the protocol layer's own
// result codes.
enum class [[nodiscard]] DeviceResult : int {
  kOk = 1,             // accepted (reads: data copied out)
  kNoAnswer = 0,       // no keyboard, or no answer in four attempts
  kWriteFailed = -1,   // the request could not be written
  kRefused = -102,     // refused by the keyboard (status 255)
  kRefused2 = -103,    // refused by the keyboard (status 254)
  kBadProfile = -201,  // profile index outside 0–2 (key-table and key-colour commands)
  kBadRequest = -202,  // a length, offset or total the report cannot carry (nothing is sent)
};

}  // namespace keyvane
