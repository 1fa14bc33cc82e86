/*
 * Checks how the text of an ad configuration turns into the frequency the game uses. The first
 * tests call the parser and the version reader directly with tables of good and bad text. The
 * later ones go through the ads fixture, where the manager's downloader weighs a configuration
 * against the installed app's version and answers through Frequency(). That read is no plain
 * getter: until a configuration has been accepted it gives 0 and starts a download if none is
 * under way.
 */
#include "services/ad_configuration.h"
#include "support/ads_fixture.h"

#include <cmath>

namespace {

using Tamsel::parseJSON_AdManager;
using testing_support::AdsTest;

// One text and what parsing it must give. Where read is false the numbers are not compared, so
// their zeros in the table mean nothing.
struct RecordCase {
    const char* name;
    std::string text;
    bool read;
    int frequency, reviewAdfrequency, isInReview;
    float reviewVersion;

    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw
    // bytes of the struct.
    friend void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }
};

class ConfigurationText : public ::testing::TestWithParam<RecordCase> {};

TEST_P(ConfigurationText, IsReadSoftly) {
    const RecordCase& c = GetParam();
    std::optional<parseJSON_AdManager> r = parseJSON_AdManager::FromJson(c.text);
    ASSERT_EQ(r.has_value(), c.read);
    if (!r) return;
    EXPECT_EQ(r->frequency, c.frequency);
    EXPECT_EQ(r->reviewAdfrequency, c.reviewAdfrequency);
    EXPECT_EQ(r->isInReview, c.isInReview);
    EXPECT_FLOAT_EQ(r->reviewVersion, c.reviewVersion);
}

// The brackets balance, so the text isn't cut short; the parser has to get through 20000 levels of
// nesting and still return nothing.
std::string deeplyNested() {
    return std::string(20000, '[') + std::string(20000, ']');
}

// Each member is judged by itself: in NegativeFrequenciesKeepTheDefault the -1 and -3 give 0,
// while isInReview is still read as 1. 18446744073709551615 is 2^64 - 1, far above what an int
// holds, and must give 0 rather than wrap. The last argument turns the names into parts of test
// names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Records, ConfigurationText,
    ::testing::Values(
        RecordCase{
            "Full",
            R"({"frequency": 3, "reviewAdfrequency": 1, "isInReview": 1, "reviewVersion": 1.2})",
            true, 3, 1, 1, 1.2f},
        RecordCase{"MissingMembersKeepTheirDefaults", R"({"frequency": 4})", true, 4, 0, 0, 0.f},
        RecordCase{"OtherMembersAreIgnored", R"({"frequency": 2, "banner": true, "x": [1, 2]})",
                   true, 2, 0, 0, 0.f},
        RecordCase{"WrongKindsKeepTheirDefaults",
                   R"({"frequency": "3", "isInReview": true, "reviewVersion": "1.2"})", true, 0, 0,
                   0, 0.f},
        RecordCase{"FractionalFrequencyKeepsTheDefault", R"({"frequency": 3.5})", true, 0, 0, 0,
                   0.f},
        RecordCase{"OutOfRangeKeepsTheDefault",
                   R"({"frequency": 18446744073709551615, "reviewAdfrequency": -99999999999})",
                   true, 0, 0, 0, 0.f},
        RecordCase{"NegativeFrequenciesKeepTheDefault",
                   R"({"frequency": -1, "reviewAdfrequency": -3, "isInReview": 1})", true, 0, 0,
                   1, 0.f},
        RecordCase{"Empty", "", false, 0, 0, 0, 0.f},
        RecordCase{"Junk", "<html>Sign in to download</html>", false, 0, 0, 0, 0.f},
        RecordCase{"Truncated", R"({"frequency": 3)", false, 0, 0, 0, 0.f},
        RecordCase{"NotAnObject", "[3]", false, 0, 0, 0, 0.f},
        RecordCase{"ANumberAlone", "3", false, 0, 0, 0, 0.f},
        RecordCase{"DeeplyNested", deeplyNested(), false, 0, 0, 0, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
    const char* text;
    std::optional<float> number;
};

TEST(VersionNumber, IsAPlainDecimalNumberOrNothing) {
    const VersionCase cases[] = {
        {"1.0", 1.f}, {"1.2", 1.2f}, {"2", 2.f},   {"10.25", 10.25f}, {"1.2.3", {}}, {"", {}},
        {".", {}},    {"1.a", {}},   {" 1.2", {}}, {"v1.2", {}},      {"1e3", {}},   {"1,2", {}},
    };
    // An empty optional equals only another empty one, and a number has to match the float literal
    // exactly, without the tolerance of EXPECT_FLOAT_EQ.
    for (const VersionCase& c : cases) EXPECT_EQ(Tamsel::VersionNumber(c.text), c.number) << c.text;
}

// --- The frequency the game uses -----------------------------------------------------------

struct ReviewCase {
    const char* name;
    std::string version;  // of the installed app
    std::string config;
    int frequency;

    friend void PrintTo(const ReviewCase& c, std::ostream* os) { *os << c.name; }
};

// AdsTest already is a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReviewVersion : public AdsTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewVersion, PicksTheFrequency) {
    const ReviewCase& c = GetParam();
    testing_support::TempContent dir;
    dir.write("settings.json", R"({"version": ")" + c.version + R"("})");
    ASSERT_TRUE(engine->app().load(dir.root() / "settings.json"));
    build(0);
    configure(c.config);
    // Frequency() is also 0 before a configuration is accepted, so without this check the cases
    // that expect 0 could pass for the wrong reason.
    ASSERT_TRUE(manager->fd->checkFreq);
    EXPECT_EQ(manager->fd->Frequency(), c.frequency);
}

// The review frequency applies when isInReview is 1 and the versions match as numbers: 1.10 equals
// 1.1 and gives 9, while 1.2 against 1.3 gives the ordinary 4. 1.2.3 is no number, so under review
// the answer is 0; out of review the same version gives 4.
INSTANTIATE_TEST_SUITE_P(
    Frequency, ReviewVersion,
    ::testing::Values(
        ReviewCase{
            "UnderReviewTheReviewerSeesNoAds", "1.2",
            R"({"frequency": 4, "reviewAdfrequency": 0, "isInReview": 1, "reviewVersion": 1.2})",
            0},
        ReviewCase{
            "UnderReviewTheReviewFrequencyIsUsed", "1.2",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 1, "reviewVersion": 1.2})",
            9},
        ReviewCase{
            "VersionsAreComparedAsNumbers", "1.10",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 1, "reviewVersion": 1.1})",
            9},
        ReviewCase{
            "AnotherVersionUnderReview", "1.2",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 1, "reviewVersion": 1.3})",
            4},
        ReviewCase{
            "NotInReview", "1.2",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 0, "reviewVersion": 1.2})",
            4},
        ReviewCase{
            "TwoPointsUnderReviewTurnAdsOff", "1.2.3",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 1, "reviewVersion": 1.2})",
            0},
        ReviewCase{
            "TwoPointsOutOfReviewAreNeverRead", "1.2.3",
            R"({"frequency": 4, "reviewAdfrequency": 9, "isInReview": 0, "reviewVersion": 1.2})",
            4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, BeforeAConfigurationEveryReadAsksAgainButNeverTwiceAtOnce) {
    // Keeps the first request open, so the two reads below find a download under way.
    platform.http.hold(kConfigUrl);
    build(0);
    EXPECT_EQ(platform.http.requestCount(kConfigUrl), 1);  // when the downloader started
    EXPECT_EQ(manager->fd->Frequency(), 0);
    EXPECT_EQ(manager->fd->Frequency(), 0);
    EXPECT_EQ(platform.http.requestCount(kConfigUrl), 1);  // the first is still under way

    platform.http.answer(kConfigUrl, engine::HttpResponse{false, true, 404, "", "HTTP 404"});
    platform.http.releaseHeld();
    step(2);
    EXPECT_EQ(logs.count(engine::log::Level::Info, "HTTP 404"), 1);
    EXPECT_FALSE(manager->fd->checkFreq);
    EXPECT_EQ(manager->fd->Frequency(), 0);
    EXPECT_EQ(platform.http.requestCount(kConfigUrl), 2);  // the read asked again
    step(2);
    EXPECT_EQ(logs.count(engine::log::Level::Info, "HTTP 404"), 2);

    platform.http.answer(kConfigUrl, R"({"frequency": 3})");
    // Called for its side effect: it starts the download that fetches the new answer.
    manager->fd->Frequency();
    step(2);
    ASSERT_TRUE(manager->fd->checkFreq);
    EXPECT_EQ(manager->fd->Frequency(), 3);
    EXPECT_EQ(manager->fCount, 3);
    // Once read, the configuration is kept: reads no longer download.
    int asked = platform.http.requestCount(kConfigUrl);
    manager->fd->Frequency();
    EXPECT_EQ(platform.http.requestCount(kConfigUrl), asked);
}

TEST_F(AdsTest, TextThatIsNotAConfigurationChangesNothing) {
    build(0);
    configure(R"({"frequency": 3})");
    // Differs from the configured 3, so a rejected text that reset the count would show.
    manager->fCount = 1;
    manager->fd->Processjson("{broken");
    manager->fd->Processjson("[5]");
    EXPECT_EQ(manager->fd->freq, 3);
    EXPECT_EQ(manager->fCount, 1);
    EXPECT_EQ(manager->fd->JsonData->frequency, 3);
}

TEST_F(AdsTest, HeadlessRunsHaveNoNetwork) {
    build(1);
    step(120);
    EXPECT_FALSE(manager->fd->checkFreq);
    EXPECT_FALSE(manager->isInternetWorking);
    // One line after 120 steps: the missing network isn't reported again each frame.
    EXPECT_EQ(logs.count(engine::log::Level::Info, "No network connection"), 1);
}

}  // namespace
