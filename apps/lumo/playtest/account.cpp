/*
 * Watches a level after every frame and prints what changed as lines of text. AccountWatcher
 * compares the game's present state with what it remembered from the frame before and appends an
 * event for each difference; LevelAccount passes these through AccountLine to its stream. Within
 * one frame, hand-overs come before the wash, messages and the result, so a stop is told as handed
 * over before the next is announced.
 */
#include "apps/lumo/playtest/account.h"

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/levels/lumo_gameplay.h"
#include "game/levels/lumo_stop_handler_script.h"
#include "game/shell/brawn_manager.h"
#include "game/shell/msg_panel.h"
#include "game/shell/ui_manager.h"

namespace playtest {

namespace {

// Cuts its result at 255 characters. Texts of unknown length, such as objectives, are therefore
// appended to the result and not formatted through it.
std::string Printf(const char* format, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// A panel that was not found counts as not shown.
bool Shown(const char* panel) {
    BasePanel* p = UIManager::Instance().Find(panel);
    return p && p->gameObject()->ActiveInHierarchy();
}

}  // namespace

std::string AccountLine(const AccountEvent& e) {
    using K = AccountEvent::Kind;
    // Every line but the level's first starts with the clock, so the account reads as a
    // countdown.
    std::string clock = Printf("  %6.1f s left  ", double(e.timeLeft));
    // There is no default case, so a compiler that warns about unhandled enum values points out a
    // new Kind that has no wording.
    switch (e.kind) {
    case K::LevelStarted:
        return Printf("Level %d: %d stop%s, %.0f s on the clock, %d coins", e.level, e.stops, e.stops == 1 ? "" : "s",
                      double(e.timeLeft), e.coins);
    case K::StopAnnounced:
        return clock + Printf("stop %d of %d announced: ", e.stop, e.stops) + e.text;
    case K::Message:
        return clock + "message: " + e.text;
    case K::StopHandedOver:
        return clock + Printf("stop %d of %d handed over", e.stop, e.stops);
    case K::StartedOver:
        return clock + "back to stop 1: the car must be clean to finish";
    case K::CarDirty:
        return clock + "the car is dirty: it needs the wash";
    case K::Washed:
        // Only a negative change is a price paid; with the coins equal or higher the other wording
        // is used.
        if (e.coinsChange < 0) return clock + Printf("washed for %d coins (%d left)", -e.coinsChange, e.coins);
        return clock + Printf("washed (the game paid for it: too few coins), %d coins", e.coins);
    case K::Won:
        return Printf("Won level %d with %.1f s left; %d coins (%+d)", e.level, double(e.timeLeft), e.coins,
                      e.coinsChange);
    case K::Lost:
        return Printf("Lost level %d at stop %d of %d, %.1f s on the clock; %d coins", e.level, e.stop, e.stops,
                      double(e.timeLeft), e.coins);
    }
    return {};
}

void AccountWatcher::AfterFrame(std::vector<AccountEvent>& out) {
    // The result ends the account: later frames add nothing, even while the result panel stays up.
    if (finished_) return;
    // Searched for again whenever the reference is empty, at first or after the object is gone.
    if (!gamePlay_.Get()) gamePlay_ = lumo::GameObject::FindPath("GamePlay", true);
    lumo::GameObject* gpObj = gamePlay_.Get();
    Lumo_Gameplay* gp = gpObj ? gpObj->GetComponent<Lumo_Gameplay>() : nullptr;
    lumo::GameObject* level = gp && gpObj->ActiveInHierarchy() ? gp->PlayedLevelObject() : nullptr;
    auto* seq = level ? level->GetComponent<Lumo_StopHandlerScript>() : nullptr;
    // Nothing is remembered or told until the stop sequence has started, so its values are not
    // read too early.
    if (!seq || !seq->WasStarted()) return;

    AccountEvent e;
    e.level = gp->currentLevel;
    e.stops = int(seq->SequenceViseStops.size());
    e.timeLeft = gp->currentLevelTime;
    e.coins = BrawnManager::Instance().Coins();
    // Copies the frame's common values into a new event. The returned pointer is good only until
    // the next add, which may move the vector's storage.
    auto add = [&](AccountEvent::Kind kind, int stop = 0) {
        AccountEvent a = e;
        a.kind = kind;
        a.stop = stop;
        out.push_back(a);
        return &out.back();
    };

    // The first frame of the level sets what later frames are compared with, so the state found
    // then is not reported as a change.
    if (!inLevel_) {
        inLevel_ = true;
        level_ = e.level;
        stops_ = e.stops;
        index_ = seq->currentIndex;
        startCoins_ = e.coins;
        dirty_ = lumo::Prefs::GetInt("isDirtyTexture", 1);
        add(AccountEvent::Kind::LevelStarted);
    }

    // Hand-overs move the index on; a finished sequence that must start over (the car is
    // dirty) sets it back to 0.
    if (seq->currentIndex > index_) {
        // Tells every stop passed since the last frame: from index 1 to 3, stops 2 and 3 are
        // handed over.
        for (int i = index_; i < seq->currentIndex && i < stops_; ++i) add(AccountEvent::Kind::StopHandedOver, i + 1);
    } else if (seq->currentIndex < index_) {
        // A reset from index 4 of 5 stops hides the last hand-over, so stop 5 is told here. Had
        // the index already been seen at 5, the branch above told it.
        if (index_ < stops_) add(AccountEvent::Kind::StopHandedOver, index_ + 1);
        add(AccountEvent::Kind::StartedOver, 1);
    }
    index_ = seq->currentIndex;

    int dirty = lumo::Prefs::GetInt("isDirtyTexture", 1);
    if (dirty != dirty_) {
        if (dirty == 0) {
            coinsWhenDirty_ = e.coins;
            add(AccountEvent::Kind::CarDirty);
        } else {
            // With 300 coins when the car got dirty and 250 now, the change is -50, told as
            // "washed for 50 coins (250 left)".
            add(AccountEvent::Kind::Washed)->coinsChange = e.coins - coinsWhenDirty_;
        }
        dirty_ = dirty;
    }

    // The message panel rising: a stop's objective, or another word of the level's.
    BasePanel* msgBase = UIManager::Instance().Find("MsgPanel");
    auto* msg = dynamic_cast<MsgPanel*>(msgBase);
    bool up = msg && msg->gameObject()->ActiveInHierarchy();
    // Only the frame in which the panel appears counts; otherwise the same message would be told
    // every frame.
    if (up && !messageUp_) {
        std::string text = msg->message ? msg->message->text : std::string();
        int i = seq->num;
        // The text is compared in both languages, so the account needs no language setting; a num
        // outside either list makes it a plain message.
        bool objective = i >= 0 && i < int(seq->ObjectiveString.size()) && i < int(seq->ObjectiveStringCh.size()) &&
                         (text == seq->ObjectiveString[size_t(i)] || text == seq->ObjectiveStringCh[size_t(i)]);
        add(objective ? AccountEvent::Kind::StopAnnounced : AccountEvent::Kind::Message, i + 1)->text = text;
    }
    messageUp_ = up;

    if (Shown("WinPanel")) {
        finished_ = true;
        add(AccountEvent::Kind::Won)->coinsChange = e.coins - startCoins_;
    } else if (Shown("LostPanel")) {
        finished_ = true;
        // The index can equal the number of stops once all are done; the limit keeps the told stop
        // within 1 to stops_.
        add(AccountEvent::Kind::Lost, std::min(seq->currentIndex, stops_ - 1) + 1);
    }
}

void LevelAccount::AfterFrame() {
    events_.clear();
    watcher_.AfterFrame(events_);
    for (const AccountEvent& e : events_) std::fprintf(to_, "%s\n", AccountLine(e).c_str());
    if (!events_.empty()) std::fflush(to_);
}

}  // namespace playtest
