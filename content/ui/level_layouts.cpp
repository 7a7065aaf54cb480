// Level selection: nine level tiles on three pages of three, page arrows on the card's
// sides, the unlock-all video button and a close button; and the small unlock-next dialog.
#include "content/ui/shell_layouts.h"
#include "content/ui/shell_style.h"
#include "game/shell/bk_music.h"
#include "game/shell/level_panel.h"
#include "game/shell/ui_manager.h"

namespace content::shell {

namespace {

// Together these give nine tiles. The tile spacing below, float(k - 1) * 310, is centred only for
// three tiles a page, so a change to kPerPage needs that formula changed too.
constexpr int kPages = 3;
constexpr int kPerPage = 3;

// A level tile: child 0 its face (number and name), child 1 its lock mark. The lock mark
// lies over the whole tile and answers a click itself with a small shake, so a locked
// level never reaches the tile's own button.
lumo::Button* LevelTile(lumo::Transform* page, int index, float x) {
    // index counts from 0 and the level shown from 1, so index 0 reads "1". The tile's click
    // listener adds the same 1, and the two must stay in step.
    const int level = index + 1;
    lumo::Button* tile = PictureButton(page, "levelButtons" + std::to_string(index), "level_tile", kCenter, {x, 30},
                                       {230, 244});
    // Built before the lock cover, which makes it child 0; swapping the two would break the child
    // order given above.
    lumo::GameObject* face = Fill(tile->transform(), "face");
    Label(face->transform(), "number", std::to_string(level), 120, lumo::Color::Hex(0xbf360c), kCenter, {0, 28},
          {200, 140});
    Caption(face->transform(), "caption", "第" + std::to_string(level) + "关", "Level " + std::to_string(level), 38,
            kTitleWhite, kBottom, {0, 46}, {210, 50});

    // The cover has the tile's own size, 230 by 244, so no rim of a locked tile is left open to a
    // click.
    lumo::Image* cover = PictureNode(tile->transform(), "lock", "lock_cover", kCenter, {0, 0}, {230, 244}, true);
    auto* lockButton = cover->gameObject()->AddComponent<lumo::Button>();
    lockButton->targetGraphic = cover;
    lumo::Image* padlock = PictureNode(cover->transform(), "padlock", "lock", kCenter, {0, 30}, {150, 150});
    // The listener can outlive the padlock, so it holds a Ref and does nothing once Get() returns
    // null.
    lumo::Ref<lumo::Transform> shake(padlock->transform());
    lockButton->onClick.AddListener([shake] {
        lumo::Transform* t = shake.Get();
        if (!t) return;
        // Stop the running shake before setting the padlock upright, or the old sequence would go
        // on turning it. Quick repeated clicks then each start from zero.
        lumo::Tweens::Kill("lockShake");
        t->SetLocalEulerAngles({0, 0, 0});
        // The middle swing covers 28 degrees in 0.12 s and the outer ones 14 degrees in 0.06 s, so
        // the speed stays even; the whole shake takes 0.24 s.
        lumo::Tweens::Sequence()
            .Append(lumo::Tweens::LocalRotate(t, {0, 0, 14}, 0.06f))
            .Append(lumo::Tweens::LocalRotate(t, {0, 0, -14}, 0.12f))
            .Append(lumo::Tweens::LocalRotate(t, {0, 0, 0}, 0.06f))
            .SetId("lockShake")
            .SetTarget(t)
            .SetUpdate(true);
    });
    return tile;
}

}  // namespace

void RegisterLevelLayouts() {
    RegisterPanelLayout<LevelPanel>([](LevelPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form);
        lumo::Transform* card = Card(form, "panel_big", {1100, 760}, "选择关卡", "Select Level");
        // The click listeners below run after this builder has returned, so they capture this Ref
        // and check it at each click instead of keeping p.
        lumo::Ref<LevelPanel> panel(&p);

        for (int pg = 0; pg < kPages; ++pg) {
            lumo::GameObject* page = Node(card, "pages" + std::to_string(pg), kCenter, {0, 20}, {1000, 420});
            for (int k = 0; k < kPerPage; ++k) {
                // Runs from 0 to 8 across the pages: page 2, tile 1 gives index 7, which is level
                // 8.
                int index = pg * kPerPage + k;
                // The centres fall at -310, 0 and 310, leaving 80 units between tiles 230 wide.
                lumo::Button* tile = LevelTile(page->transform(), index, float(k - 1) * 310.0f);
                tile->onClick.AddListener([panel, index] {
                    if (LevelPanel* lp = panel.Get()) lp->GetClickLevelID(index + 1);
                });
                // Pushed in index order, so entry i is the tile of level i + 1.
                p.levelButtons.push_back(tile->gameObject());
            }
            Label(page->transform(), "pageNumber", std::to_string(pg + 1) + " / " + std::to_string(kPages), 36,
                  kCaptionDark, kBottom, {0, 40}, {200, 50});
            // All pages lie at the same spot on the card, so just one may be active at a time; the
            // first is shown at the start.
            page->SetActive(pg == 0);
            p.pages.push_back(page);
        }

        // The arrows hang on the card and not on a page, so they stay when the page changes.
        lumo::Button* prev = RoundButton(card, "PagePrev", "round_blue", "icon_arrow_left", kLeft, {-10, -10}, 130);
        prev->onClick.AddListener([panel] {
            if (LevelPanel* lp = panel.Get()) lp->PagePrev();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
        lumo::Button* next = RoundButton(card, "PageNext", "round_blue", "icon_arrow_right", kRight, {10, -10}, 130);
        next->onClick.AddListener([panel] {
            if (LevelPanel* lp = panel.Get()) lp->PageNext();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
        lumo::Button* unlockAll = CaptionButton(card, "UnLocked", "btn_purple", "icon_video", "解锁全部关卡",
                                                "Unlock all levels", kBottom, {0, 115}, {540, 130}, 44);
        unlockAll->onClick.AddListener([panel] {
            if (LevelPanel* lp = panel.Get()) lp->UnLocked();
            BKMusic::Instance()->PlaySound("Sounds/Button");
        });
        p.CloseBtn = RoundButton(card, "CloseBtn", "round_red", "icon_close", kTopRight, {-20, -20}, 110);
    });

    RegisterPanelLayout<UnlockPanel>([](UnlockPanel& p) {
        lumo::Transform* form = p.formTransForm.Get();
        Backdrop(form);
        lumo::Transform* card = Card(form, "panel_small", {900, 560}, "", "");
        PictureNode(card, "padlock", "lock", kCenter, {0, 50}, {150, 150});
        // The title and the hint of each use: the next level, or the skin shop's skin.
        auto texts = [card](const char* name, const char* titleZh, const char* titleEn, const char* hintZh,
                            const char* hintEn) {
            // One parent holds both captions of a use, so a single SetActive switches title and
            // hint together.
            lumo::GameObject* group = Fill(card, name);
            Caption(group->transform(), "title", titleZh, titleEn, 60, kTitleWhite, kTop, {0, -68}, {740, 100});
            Caption(group->transform(), "hint", hintZh, hintEn, 40, kCaptionDark, kCenter, {0, -60}, {760, 60},
                    Edge::None);
            return group;
        };
        p.levelTexts = texts("levelTexts", "解锁关卡", "Unlock Level", "观看视频即可解锁下一关",
                             "Watch a video to unlock the next level");
        p.skinTexts = texts("skinTexts", "解锁皮肤", "Unlock Skin", "观看视频即可解锁这款皮肤",
                            "Watch a video to unlock this skin");
        // Both groups occupy the same place, so whoever shows one must hide the other. The level
        // wording is the one left active here.
        p.skinTexts->SetActive(false);
        // One button serves both uses; it gets no listener here and is only handed to the panel
        // through its field.
        p.unLockBtn = CaptionButton(card, "unLockBtn", "btn_purple", "icon_video", "解锁", "Unlock", kBottom, {0, 105},
                                    {440, 130}, 48);
        p.closeBtn = RoundButton(card, "closeBtn", "round_red", "icon_close", kTopRight, {-20, -20}, 100);
    });
}

}  // namespace content::shell
