// Member-name texts of the SDK enumerations: what reaches the Java side and what is parsed
// back from it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sdk/enums/PLVEnums.h"

namespace Palvo {
namespace {

// Pins the text and number contract of the SDK enumerations: ToString turns a member into its own
// name, ParseEnum turns that name back into the member, and EnumMembers supplies the table to
// walk. Fixed samples hold chosen names and values in place, a template checks the whole table of
// an enumeration, and the last tests cover texts and numbers that belong to no member.
TEST(EnumText, PositionsAndKindsTravelAsTheirMemberNames) {
  EXPECT_EQ(ToString(PLVRVPositionName::RV_GetBox), "RV_GetBox");
  EXPECT_EQ(ToString(PLVRVPositionName::RV_Get_Tips), "RV_Get_Tips");
  EXPECT_EQ(ToString(PLVIVAdPositionName::IV_Success), "IV_Success");
  EXPECT_EQ(ToString(PLVParamKey::UserGroup), "UserGroup");
  EXPECT_EQ(ToString(IVADType::iv8), "iv8");
  EXPECT_EQ(ToString(StageResult::StageFail), "StageFail");
  EXPECT_EQ(ToString(FunctionType::Function_IA), "Function_IA");
}

// Renumbering one of these members fails here, although its name would still round-trip. The casts
// are needed because scoped enumerations do not convert to int by themselves.
TEST(EnumText, IrregularValuesAreKept) {
  struct Row {
    int actual;
    int expected;
  };
  const Row rows[] = {
      {static_cast<int>(AppChannel::AndroidRoot), 10000},
      {static_cast<int>(AppChannel::PJ000), 16},
      {static_cast<int>(AppChannel::KS012), 15},
      {static_cast<int>(AppChannel::DY012), 4},
      {static_cast<int>(IVADType::iv8), 7},
      {static_cast<int>(IVADType::MAX), 8},
      {static_cast<int>(PLVBannerAlign::BannerCenterBottomAlign), 34},
      {static_cast<int>(PLVBannerAlign::BannerCenterTopAlign), 10},
      {static_cast<int>(AdShowFailCodeType::AdIsReadyCannotShow), 59},
      {static_cast<int>(CommonCallbackCode::FirebaseOnlineParamGet_Failed), 990002},
      {static_cast<int>(PLVRVPositionName::RV_RelifeMonster), 7},
      {static_cast<int>(SegmentType::Other9), 12},
  };
  for (const Row& row : rows) EXPECT_EQ(row.actual, row.expected);
}

// Every member's name parses back to that member, and no two members share a name or value.
template <typename E>
void ExpectRoundTrip() {
  // insert() reports false in .second for an element already present, which is how a repeated name
  // or number shows up.
  std::set<std::string> names;
  std::set<long long> values;
  for (const auto& member : EnumMembers<E>()) {
    SCOPED_TRACE(std::string(member.name));
    EXPECT_EQ(ToString(member.value), member.name);
    // ASSERT rather than EXPECT, because the next line dereferences the optional. A failure leaves
    // only this helper, so the caller still goes on to the next enumeration.
    ASSERT_TRUE(ParseEnum<E>(member.name).has_value());
    EXPECT_EQ(*ParseEnum<E>(member.name), member.value);
    EXPECT_TRUE(names.insert(std::string(member.name)).second);
    EXPECT_TRUE(values.insert(static_cast<long long>(member.value)).second);
  }
}

TEST(EnumText, EveryMemberRoundTrips) {
  ExpectRoundTrip<PLVIVAdPositionName>();
  ExpectRoundTrip<PLVNativePositionName>();
  ExpectRoundTrip<PLVRVPositionName>();
  ExpectRoundTrip<PLVParamKey>();
  ExpectRoundTrip<SegmentType>();
  ExpectRoundTrip<FunctionType>();
  ExpectRoundTrip<IVADType>();
  ExpectRoundTrip<TrackingEventType>();
  ExpectRoundTrip<AdShowFailCodeType>();
  ExpectRoundTrip<PLVBannerAlign>();
  ExpectRoundTrip<CommonCallbackCode>();
  ExpectRoundTrip<StageResult>();
  ExpectRoundTrip<AppChannel>();
  // The walk sees only members listed in the table, so an entry dropped from it would go unnoticed
  // without these fixed sizes.
  EXPECT_EQ(EnumMembers<AppChannel>().size(), 18u);
  EXPECT_EQ(EnumMembers<SegmentType>().size(), 13u);
}

TEST(EnumText, ParsingAcceptsOnlyExactMemberNames) {
  // Wrong case, padding, a prefix and a longer text are all refused. So are digits: "10000" is not
  // read as AndroidRoot although that is its value.
  const char* rejected[] = {"googleplay", "GOOGLEPLAY", " GooglePlay", "GooglePlay ",
                            "3",          "10000",      "",            "default",
                            "Google",     "GooglePlayX"};
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseEnum<AppChannel>(text).has_value());
  }
  // Comparing the optional with a plain member also fails when the optional is empty, so no
  // separate has_value() check is needed.
  EXPECT_EQ(ParseEnum<AppChannel>("AndroidRoot"), AppChannel::AndroidRoot);
  EXPECT_FALSE(ParseEnum<IVADType>("IV8").has_value());
  EXPECT_EQ(ParseEnum<IVADType>("iv8"), IVADType::iv8);
}

TEST(EnumText, UnnamedValuesAreWrittenAsNumbers) {
  // 17 lies between PJ000 (16) and AndroidRoot (10000) and belongs to no member, so the number
  // itself is written, with its sign where negative. EnumName stays empty for it, which lets a
  // caller tell the two cases apart.
  EXPECT_EQ(ToString(static_cast<AppChannel>(17)), "17");
  EXPECT_EQ(ToString(static_cast<StageResult>(-4)), "-4");
  EXPECT_TRUE(EnumName(static_cast<AppChannel>(17)).empty());
}

}  // namespace
}  // namespace Palvo
