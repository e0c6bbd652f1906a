#pragma once
// Names of the SDK layer's own reward-button event.

namespace Palvo {

struct PLVStringEvent {
  static constexpr const char* Event_Sort_PLVInner_ad_button_show = "ad_button_show";
  static constexpr const char* Event_Type_PLVInner_ad_position = "ad_position";
};

}  // namespace Palvo
