// The parental gate of the children's-store profile: what waits behind it, the answers it refuses, its
// cross, a random hand on it, and the grown-ups' corner with its music and sound switches.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/media/audio.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/Velqor_Rewarded_Canvas.hpp"
#include "game/frontend/GrownUpsCorner.hpp"
#include "game/frontend/SoundSwitches.hpp"
#include "game/frontend/links.hpp"
#include "game_fixture.hpp"
#include "kids_fixture.hpp"

namespace {

using namespace gametest;

struct KidsMenu : ::testing::Test {
    ProfileScope kids{scenes::Profile::kids};  // before the game: its scenes are built for the profile
    Game game;

    void SetUp() override { open(); }
    void open() {
        game.engine.settings().SetInt("Consent_Accepted", 1);
        game.engine.loadSceneNow("0MainScene");
        game.h.run(3.0);  // the rate and more buttons have bounced into place
    }
    ParentalGate& gate() {
        ParentalGate* g = eng::FindObjectOfType<ParentalGate>();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    void tapKey(int digit) {
        EXPECT_TRUE(game.h.tapButton("gateKey (" + std::to_string(digit) + ")")) << digit;
    }
    void type(const std::vector<int>& keys) {
        for (int d : keys)
            if (gate().isOpen()) tapKey(d);
    }
    void answer() { type(gate().answerKeys()); }
    const std::vector<std::string>& opened() { return game.engine.device().openedUrls(); }
    void openExitDialog() {
        game.h.holdBack(true);
        game.h.frames(2);
        game.h.holdBack(false);
        game.h.frames(1);
    }
};

TEST_F(KidsMenu, EveryWayOutWaitsBehindTheGateAndOpensOnlyOnceItIsPassed) {
    struct WayOut {
        const char* button;
        bool inExitDialog;
        const char* url;
    };
    const WayOut ways[] = {
        {"RateUs", false, links::kStorePage},
        {"MoreGames", false, links::kMakerGamesPage},
        {"PrivacyPolicy", false, links::kPrivacyPolicy},
        {"rateButton", true, links::kStorePage},
        {"moreFunButton", true, links::kMakerGamesPage},
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.button);
        open();
        if (way.inExitDialog) openExitDialog();
        const std::size_t before = opened().size();
        ASSERT_FALSE(gate().isOpen());
        ASSERT_TRUE(game.h.tapButton(way.button));
        EXPECT_TRUE(gate().isOpen());
        game.h.run(5.0);  // waiting opens nothing
        EXPECT_EQ(opened().size(), before);
        answer();
        EXPECT_FALSE(gate().isOpen());
        ASSERT_EQ(opened().size(), before + 1);
        EXPECT_EQ(opened().back(), way.url);
        // Once: the gate is shut, and a tap where its keys were opens nothing more.
        game.h.tap({-4.5f, 0.55f});
        EXPECT_EQ(opened().size(), before + 1);
    }
}

TEST_F(KidsMenu, ThePrivacyNoticeLinkWaitsBehindTheGateToo) {
    game.engine.settings().SetInt("Consent_Accepted", 0);
    game.engine.loadSceneNow("0MainScene");
    game.h.frames(1);
    ASSERT_TRUE(game.h.tapButton("privacyLinkButton"));
    EXPECT_TRUE(gate().isOpen());
    EXPECT_TRUE(opened().empty());
    answer();
    EXPECT_EQ(opened(), std::vector<std::string>{links::kPrivacyPolicy});
}

TEST_F(KidsMenu, AWrongAnswerClosesTheGateQuietlyAndOpensNothing) {
    // Each case: the keys typed, from the answer of the opening.
    struct Wrong {
        const char* what;
        std::vector<int> (*keys)(const std::vector<int>& answer, const std::vector<int>& numbers);
    };
    const Wrong cases[] = {
        {"the first key wrong",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k = a;
             k[0] = (k[0] + 1) % 10;
             return k;
         }},
        {"the last key wrong",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k = a;
             k.back() = (k.back() + 1) % 10;
             return k;
         }},
        {"each number's digits the other way round",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k;
             for (std::size_t i = 0; i + 1 < a.size(); i += 2) k.insert(k.end(), {a[i + 1], a[i]});
             if (k == a) k[0] = (k[0] + 1) % 10;  // 11, 22, ...: make it wrong all the same
             return k;
         }},
        {"the numbers in another order",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k(a.begin() + 2, a.end());
             k.insert(k.end(), a.begin(), a.begin() + 2);
             if (k == a) k[0] = (k[0] + 1) % 10;
             return k;
         }},
        {"only the tens",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k;
             for (std::size_t i = 0; i < a.size(); i += 2) k.push_back(a[i]);
             k.insert(k.end(), {(a[1] + 1) % 10, (a[3] + 1) % 10, (a[5] + 1) % 10});
             return k;
         }},
        {"the same key over and over",
         [](const std::vector<int>& a, const std::vector<int>&) {
             const int key = (a[0] + 5) % 10;
             return std::vector<int>(6, key);
         }},
        {"the keys in counting order",
         [](const std::vector<int>& a, const std::vector<int>&) {
             std::vector<int> k{1, 2, 3, 4, 5, 6};
             if (k == a) k[0] = 9;
             return k;
         }},
    };
    for (const Wrong& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(game.h.tapButton("MoreGames"));
        ASSERT_TRUE(gate().isOpen());
        const std::size_t logBefore = platform::Log::take().size();
        (void)logBefore;
        type(c.keys(gate().answerKeys(), gate().asked()));
        EXPECT_FALSE(gate().isOpen());
        EXPECT_TRUE(opened().empty());
        EXPECT_TRUE(platform::Log::take().empty());  // quietly: not a line
        EXPECT_EQ(gate().passes(), 0);
        EXPECT_EQ(game.engine.activeScene(), "0MainScene");
    }
}

TEST_F(KidsMenu, TheCrossClosesTheGateAndTheMenuGoesOn) {
    ASSERT_TRUE(game.h.tapButton("RateUs"));
    const std::vector<int> keys = gate().answerKeys();
    type({keys[0], keys[1], keys[2], keys[3], keys[4]});  // all but the last
    ASSERT_TRUE(gate().isOpen());
    ASSERT_TRUE(game.h.tapButton("gateClose"));
    EXPECT_FALSE(gate().isOpen());
    EXPECT_TRUE(opened().empty());
    // The menu takes taps again: the play button leads on.
    ASSERT_TRUE(game.h.tapButton("playButton"));
    EXPECT_EQ(LoadingScene::SceneNumber, 1);
}

// The back key while the gate is open closes the gate and does nothing else: not the exit dialog under
// it on the menu, nor the way back to the menu in a stage; held on, it opens nothing later either. Let go
// and pressed again with the gate closed, it is the menu's (or the stage's) once more.
TEST_F(KidsMenu, TheBackKeyClosesTheGateAndOnlyThat) {
    struct Case {
        const char* what;
        bool exitDialogFirst;  // the gate opened from the exit dialog's rate button
        int heldFrames;
    };
    const Case cases[] = {
        {"a quick press on the menu", false, 1},
        {"a long press on the menu", false, 90},
        {"over the exit dialog", true, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        open();
        eng::GameObject* dialog = game.engine.world().findIncludingInactive("ExitPopBg");
        ASSERT_NE(dialog, nullptr);
        if (k.exitDialogFirst) openExitDialog();
        ASSERT_EQ(dialog->activeSelf(), k.exitDialogFirst);
        ASSERT_TRUE(game.h.tapButton(k.exitDialogFirst ? "rateButton" : "RateUs"));
        ASSERT_TRUE(gate().isOpen());
        game.h.holdBack(true);
        game.h.frames(k.heldFrames);
        EXPECT_FALSE(gate().isOpen());
        EXPECT_EQ(dialog->activeSelf(), k.exitDialogFirst);  // the dialog neither opened nor closed
        game.h.holdBack(false);
        game.h.frames(2);
        EXPECT_FALSE(gate().isOpen());
        EXPECT_EQ(dialog->activeSelf(), k.exitDialogFirst);
        EXPECT_TRUE(opened().empty());
        if (!k.exitDialogFirst) {
            openExitDialog();  // a fresh press, the gate closed: the menu's again
            EXPECT_TRUE(dialog->activeSelf());
        }
    }
}

TEST_F(KidsMenu, InAStageTheBackKeyClosesAnOpenGateAndStays) {
    game.engine.loadSceneNow("1CounterScene");
    game.h.frames(2);
    ParentalGate* g = eng::FindObjectOfType<ParentalGate>();
    ASSERT_NE(g, nullptr);
    ParentalGate::Guard([] {});
    ASSERT_TRUE(g->isOpen());
    game.h.holdBack(true);
    game.h.frames(3);
    game.h.holdBack(false);
    game.h.run(1.0);
    EXPECT_EQ(game.engine.activeScene(), "1CounterScene");
    EXPECT_FALSE(g->isOpen());
    // With the gate closed the back key leads back to the menu, as before.
    game.h.holdBack(true);
    game.h.run(1.0);
    game.h.holdBack(false);
    game.h.run(1.0);
    EXPECT_EQ(game.engine.activeScene(), "0MainScene");
}

TEST_F(KidsMenu, WhileTheGateIsOpenNothingUnderItTakesATap) {
    ASSERT_TRUE(game.h.tapButton("RateUs"));
    ASSERT_TRUE(gate().isOpen());
    const eng::Vec3 play = game.engine.world().find("playButton")->position();
    game.h.tap({play.x, play.y});
    game.h.run(0.5);
    EXPECT_EQ(LoadingScene::SceneNumber, 0);
    EXPECT_TRUE(gate().isOpen());
}

TEST_F(KidsMenu, TheNumbersAreDrawnAfreshAtEachOpeningAndTheGateSaysNothingElse) {
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(game.h.tapButton("RateUs"));
        ASSERT_TRUE(gate().isOpen());
        const std::vector<int> numbers = gate().asked();
        ASSERT_EQ(numbers.size(), 3u);
        seen.insert(numbers);
        // The only texts on the gate: the three numbers in words, and a digit on each key.
        std::multiset<std::string> texts, expected;
        for (eng::GameObject* o : game.engine.world().objects()) {
            auto* t = o->get<eng::UIText>();
            if (!t || !o->activeInHierarchy()) continue;
            bool onGate = false;
            for (eng::GameObject* p = o; p; p = p->parent()) onGate = onGate || p == gate().panel;
            if (onGate) texts.insert(t->text);
        }
        for (int d = 0; d <= 9; ++d) expected.insert(std::to_string(d));
        for (int n : numbers) expected.insert(ParentalGate::inWords(n));
        EXPECT_EQ(texts, expected);
        for (int n : numbers) {
            EXPECT_GE(n, 10);
            EXPECT_LE(n, 99);
        }
        for (int w = 0; w < 3; ++w)
            EXPECT_EQ(gate().words[static_cast<std::size_t>(w)]->text,
                      ParentalGate::inWords(numbers[static_cast<std::size_t>(w)]));
        ASSERT_TRUE(game.h.tapButton("gateClose"));
    }
    EXPECT_GE(seen.size(), 18u);
}

TEST(ParentalGateWords, SpellEveryNumberFromTenToNinetyNine) {
    const std::pair<int, const char*> cases[] = {
        {10, "ten"},         {11, "eleven"}, {13, "thirteen"},     {15, "fifteen"},
        {19, "nineteen"},    {20, "twenty"}, {27, "twenty-seven"}, {40, "forty"},
        {58, "fifty-eight"}, {80, "eighty"}, {99, "ninety-nine"},  {9, ""},
        {100, ""},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(ParentalGate::inWords(n), words) << n;
    std::set<std::string> all;
    for (int n = 10; n <= 99; ++n) all.insert(ParentalGate::inWords(n));
    EXPECT_EQ(all.size(), 90u);  // no two numbers read alike
}

// A child's hand on the gate: quick taps, half on the keys (what draws the eye), half anywhere, the cross
// among them; the gate is opened again each time it closes. Over many seeds it never lets anything through.
TEST_F(KidsMenu, ARandomTapStormNeverPassesIt) {
    constexpr int kSeeds = 200;
    constexpr int kTapsPerSeed = 120;
    int openings = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        std::mt19937 rng(static_cast<unsigned>(seed));
        std::uniform_int_distribution<int> digit(0, 9);
        std::uniform_real_distribution<float> x(-7.4f, 7.4f), y(-4.9f, 4.9f);
        for (int tap = 0; tap < kTapsPerSeed; ++tap) {
            if (!gate().isOpen()) {
                ASSERT_TRUE(game.h.tapButton("MoreGames"));
                ++openings;
            }
            if (rng() % 2)
                tapKey(digit(rng));
            else
                game.h.tap({x(rng), y(rng)});
            if (rng() % 4 == 0) game.h.run(0.2);
        }
        if (gate().isOpen()) {
            ASSERT_TRUE(game.h.tapButton("gateClose"));
        }
    }
    EXPECT_GT(openings, kSeeds);
    EXPECT_EQ(gate().passes(), 0);
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(game.engine.activeScene(), "0MainScene");
}

TEST_F(KidsMenu, TheVideoOfferOpensItsPanelOnlyPastTheGate) {
    auto* offer = eng::FindObjectOfType<Velqor_Rewarded_Canvas>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(game.h.runUntil([&] { return offer->is_Video_Loaded(); }, 10.0));
    game.h.frames(2);
    ASSERT_TRUE(game.h.tapButton("rewardedVideoButton"));
    EXPECT_TRUE(gate().isOpen());
    EXPECT_FALSE(offer->dialogues->activeSelf());
    ASSERT_TRUE(game.h.tapButton("gateClose"));
    EXPECT_FALSE(offer->dialogues->activeSelf());
    ASSERT_TRUE(game.h.tapButton("rewardedVideoButton"));
    answer();
    EXPECT_TRUE(offer->dialogues->activeSelf());
}

// ---------------------------------------------------------------- the grown-ups' corner

TEST_F(KidsMenu, TheCornerOpensOnlyPastTheGateAndOffersTheSwitchesThePolicyAndWhatIsCollected) {
    auto* corner = eng::FindObjectOfType<GrownUpsCorner>();
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(game.h.tapButton("grownUpsButton"));
    EXPECT_TRUE(gate().isOpen());
    EXPECT_FALSE(corner->isOpen());
    tapKey((gate().answerKeys()[0] + 1) % 10);
    EXPECT_FALSE(corner->isOpen());
    ASSERT_TRUE(game.h.tapButton("grownUpsButton"));
    answer();
    ASSERT_TRUE(corner->isOpen());
    EXPECT_EQ(corner->musicLabel->text, "Music: on");
    EXPECT_EQ(corner->soundsLabel->text, "Sounds: on");
    // What the game keeps and sends is spelled out on the panel.
    std::string all;
    for (eng::GameObject* o : game.engine.world().objects())
        if (auto* t = o->get<eng::UIText>(); t && o->activeInHierarchy()) all += t->text + "\n";
    for (const char* words : {"privacy notice", "price", "ad networks", "children"})
        EXPECT_NE(all.find(words), std::string::npos) << words;
    ASSERT_TRUE(game.h.tapButton("cornerPrivacyPolicy"));
    EXPECT_EQ(opened(), std::vector<std::string>{links::kPrivacyPolicy});
    ASSERT_TRUE(game.h.tapButton("cornerClose"));
    EXPECT_FALSE(corner->isOpen());
}

TEST_F(KidsMenu, TheSwitchesSilenceTheMusicAndTheSounds) {
    auto& device = static_cast<eng::RecordingAudioDevice&>(game.engine.audio());
    ASSERT_TRUE(game.h.tapButton("grownUpsButton"));
    answer();
    device.events.clear();
    ASSERT_TRUE(game.h.tapButton("musicSwitch"));
    EXPECT_EQ(game.engine.settings().GetInt(SoundSwitches::kMusicKey), 0);
    EXPECT_FALSE(game.engine.musicOn());
    EXPECT_TRUE(game.engine.soundsOn());
    // The music loop goes on at volume 0.
    bool musicSilenced = false;
    for (const auto& e : device.events)
        musicSilenced = musicSilenced || (e.play && e.clip == "music" && e.volume == 0.0f);
    EXPECT_TRUE(musicSilenced);
    ASSERT_TRUE(game.h.tapButton("soundSwitch"));
    EXPECT_FALSE(game.engine.soundsOn());
    EXPECT_EQ(eng::FindObjectOfType<GrownUpsCorner>()->soundsLabel->text, "Sounds: off");
    // A sound played now plays at volume 0; the music too when it starts again.
    device.events.clear();
    ASSERT_TRUE(game.h.tapButton("cornerClose"));
    game.engine.loadSceneNow("0MainScene");
    game.h.run(1.0);
    for (const auto& e : device.events)
        if (e.play) {
            EXPECT_EQ(e.volume, 0.0f) << e.clip;
        }
}

// Music and sounds as stored: after a restart of the game, and with a settings file that cannot be read.
TEST(GrownUpsSwitches, SurviveARestartAndReadAsOnFromABrokenOrMissingFile) {
    ProfileScope kids{scenes::Profile::kids};
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "dressmaker-switches-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "settings.txt";
    {
        platform::Settings settings(file);
        Game game;
        game.engine.setSettings(&settings);
        game.engine.loadSceneNow("0MainScene");
        game.h.frames(2);
        EXPECT_TRUE(game.engine.musicOn());
        SoundSwitches::set(false, true);
        game.engine.setSettings(nullptr);
    }
    struct Case {
        const char* what;
        const char* contents;  // null: the file as the game left it
        bool music;
        bool sounds;
    };
    const Case cases[] = {
        {"after a restart", nullptr, false, true},
        {"a missing key", "Consent_Accepted=1\nMusic_On=0\n", false, true},
        {"an unreadable value", "Music_On=loud\nSounds_On=0\n", true, false},
        {"a file of garbage", "\x01\x02garbage without an equals sign\n\xff\n", true, true},
        {"an empty file", "", true, true},
        {"both off", "Music_On=0\nSounds_On=0\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.contents) std::ofstream(file, std::ios::trunc) << c.contents;
        platform::Settings settings(file);
        Game game;
        game.engine.setSettings(&settings);
        game.engine.loadSceneNow("0MainScene");
        game.h.frames(2);
        EXPECT_EQ(game.engine.musicOn(), c.music);
        EXPECT_EQ(game.engine.soundsOn(), c.sounds);
        game.engine.setSettings(nullptr);
    }
    std::filesystem::remove_all(dir);
}

TEST(StandardProfile, HasNoGateNoCornerAndLinksOpenAtOnce) {
    ProfileScope standard{scenes::Profile::standard};
    Game game;
    game.engine.settings().SetInt("Consent_Accepted", 1);
    game.engine.loadSceneNow("0MainScene");
    game.h.run(3.0);
    EXPECT_EQ(eng::FindObjectOfType<ParentalGate>(), nullptr);
    EXPECT_EQ(eng::FindObjectOfType<GrownUpsCorner>(), nullptr);
    ASSERT_TRUE(game.h.tapButton("RateUs"));
    EXPECT_EQ(game.engine.device().openedUrls(), std::vector<std::string>{links::kStorePage});
}

}  // namespace
