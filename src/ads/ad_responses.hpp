#pragma once
// The texts the ad service hands to those who asked for an advert. Callers read only the success
// flag, so none of these is shown to the player.

#include <sstream>
#include <string>

namespace game {

struct AdResponses {
  static inline const std::string cantConnectAdService = "Could not connect to ad services";
  static inline const std::string rewardReceived = "Reward Received ";

  // The seconds in their plain default form: 4 as "4", 2.5 as "2.5".
  static std::string WaitForSeconds(float seconds) {
    std::ostringstream number;
    number << seconds;
    return "You need To Wait For " + number.str() + " Seconds before Watching Another Rewarded Ad";
  }
};

}  // namespace game
