#include "game/stages/tailoring/ButtonScript.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/verbs.hpp"
#include "engine/media/animator.hpp"
#include "engine/media/audio.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/VelqorAds.hpp"
#include "game/flow/GameManager.hpp"
#include "game/flow/LoadingScene.hpp"
#include "game/flow/Order.hpp"

namespace {
// The stage that follows this one; its next button stores it before the loading screen opens.
constexpr std::int32_t kShowcaseStage = 9;

}  // namespace

ButtonScript::ButtonScript() {
    bind("OnClickTextrueButtn", [this] { OnClickTextrueButtn(); });
    bind("OnClickButtonBtn", [this] { OnClickButtonBtn(); });
    bind("OnAnimaitonComplete1", [this] { OnAnimaitonComplete1(); });
    bind("OnAnimaitonComplete2", [this] { OnAnimaitonComplete2(); });
    bind("OnAnimaitonComplete3", [this] { OnAnimaitonComplete3(); });
}

void ButtonScript::Start() {
    if (Dresses.empty()) return;  // a needle's copy: the stage's own instance sets the stage up
    GameManager& gm = GameManager::Instance();
    eng::Engine::current().camera().aspect = 1.5f;
    eng::SetSprite("button", button.at(static_cast<std::size_t>(gm.button)));
    eng::SetSprite("button_top", button_top.at(static_cast<std::size_t>(gm.button)));
    design.assign(order::Dress_Color.slots(), nullptr);
    eng::GameObject* dress = Dresses.at(static_cast<std::size_t>(gm.Dress));
    dress->SetActive(true);
    // The sewn button and its texture go under "5", and "5" under "NotToDestroy", when the last
    // animation ends: room for them now.
    if (eng::GameObject* sewn = eng::Find("5")) sewn->reserveChildren(sewn->children().size() + 2);
    if (eng::GameObject* keep = eng::Find("NotToDestroy")) keep->reserveChildren(keep->children().size() + 1);
    SetDesignToArray(dress);
    design.at(static_cast<std::size_t>(gm.Dress_Color))->SetActive(true);
    eng::DontDestroyOnLoad(eng::Find("NotToDestroy"));
    setUp_ = true;
    VelqorAds::RequestBanner(VelqorAds::BannerPosition::TopRight);
}

// What Start shows: the ordered buttons and the dress in its cloth.
void ButtonScript::SayAhead(eng::ShownAhead& ahead) const {
    if (Dresses.empty()) return;
    const GameManager& gm = GameManager::Instance();
    eng::SaySprite(ahead, "button", button, gm.button);
    eng::SaySprite(ahead, "button_top", button_top, gm.button);
    const eng::GameObject* dress = eng::Entry(Dresses, gm.Dress);
    ahead.object(dress);
    ahead.object(order::patternOf(dress, gm.Dress_Color));
}

// The instances (the stage's and each needle's) share no fields: that the first needle has sewn is read
// from the scene, as the second or third needle up, or the thread over the sewn button.
bool ButtonScript::firstNeedleSewn() const {
    if ((needle2 && needle2->activeSelf()) || (needle3 && needle3->activeSelf())) return true;
    return eng::SpriteShown("thread_up1");
}

void ButtonScript::OnMouseDown() {
    eng::EnableAnimator(gameObject(), true);
    eng::PlaySound("Click");
}

void ButtonScript::OnMouseUp() {
    // A disabled animator pauses where it is; the next press goes on from there.
    eng::EnableAnimator(gameObject(), false);
}

void ButtonScript::OnDestroy() {
    // Leaving the stage any other way than by its next button (the back key) would leave "NotToDestroy"
    // alive for ever: a dress drawn over every later scene, and stale "5", "button" and "texture" objects
    // that the next visit of this stage would find before its own. It goes with the stage instead.
    if (!setUp_ || LoadingScene::SceneNumber == kShowcaseStage) return;
    if (eng::GameObject* keep = eng::Find("NotToDestroy"); keep && keep->kept()) eng::Destroy(keep);
}

void ButtonScript::OnClickTextrueButtn() {
    counter += 1;
    eng::ShowSprite("texture", counter % 2 == 0);
    eng::ShowSprite("hand", false);
    if (eng::GameObject* b = eng::Find("buttonButton"))
        if (auto* button = b->get<eng::UIButton>()) button->setEnabled(true);
    // Once the first needle has sewn, the button button has nothing more to do: no hint points at it.
    if (!firstNeedleSewn()) eng::ShowSprite("hand (1)", true);
}

void ButtonScript::OnClickButtonBtn() {
    // A needle that has sewn never comes back: its animation is over, so it could never be sewn again
    // and would stay on the dress to the end.
    if (!firstNeedleSewn()) eng::SetActive(needle1, true);
    eng::ShowSprite("button", true);
    eng::ShowSprite("hand (1)", false);
}

void ButtonScript::OnAnimaitonComplete1() {
    eng::SetActive(needle1, false);
    eng::SetActive(needle2, true);
    eng::ShowSprite("button_top", true);
}

void ButtonScript::OnAnimaitonComplete2() {
    eng::SetActive(needle2, false);
    eng::SetActive(needle3, true);
    eng::ShowSprite("button_top", false);
}

void ButtonScript::OnAnimaitonComplete3() {
    using eng::Ease;
    eng::SetActive(needle3, false);
    eng::ShowSprite("thread_up1", true);
    eng::ShowSprite("thread_up2", true);
    eng::GameObject* btn = eng::Find("button");
    eng::GameObject* target = eng::Find("button_target_position");
    eng::GameObject* texture = eng::Find("texture");
    eng::GameObject* dress = eng::Find("5");
    if (btn && target) {
        eng::Vec3 at = target->position();
        eng::Tween::Move(*btn).to(at).speed(2).ease(Ease::linear);
    }
    if (btn) eng::Tween::Scale(*btn).x(0.5f).y(0.5f).speed(1).ease(Ease::linear);
    if (dress) {
        if (btn) btn->setParent(dress);
        if (texture) texture->setParent(dress);
        dress->setParent(eng::Find("NotToDestroy"));
    }
    if (eng::GameObject* next = eng::Find("nextButton"))
        eng::Tween::Move(*next).y(-1.5f).speed(2).ease(Ease::easeOutBack);
}

void ButtonScript::SetDesignToArray(eng::GameObject* des) {
    for (int k : order::kDressPatterns) design.at(static_cast<std::size_t>(k)) = des->child(k - 1);
}
