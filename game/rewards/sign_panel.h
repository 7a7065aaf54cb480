#pragma once
// The seven-day sign-in calendar. Today's day is signed for free; any other unsigned day
// can be made up after a rewarded video. Every signed day pays its coins (sign_calendar.h)
// and shows the tips panel. All state lives in the preference store; the panel reads it
// again at every refresh (its Init, and after every sign-in).
//
// Each day cell is a button (its press signs today, whichever cell it is) whose children
// 3, 4 and 5 are the looks "other unsigned day", "today" and "signed"; child 3 holds the
// make-up button. The layout binds the presses to Sign and BuSign with the day number.
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "game/rewards/sign_calendar.h"
#include "game/shell/base_panel.h"

class SignPanel : public BasePanel {
public:
    PanelHome Home() const override { return PanelHome::Menu; }
    static constexpr const char* kCountKey = "checkDayCount";   // free sign-ins so far
    static constexpr const char* kStartKey = "checkDay";        // short date of day one
    static constexpr const char* kRecordKey = "CheckInRecord";  // + slot index 0..6

    lumo::Ref<lumo::Button> closeBtn;
    lumo::Selectable* CancelTarget() const override { return closeBtn.Get(); }
    std::vector<lumo::Ref<lumo::GameObject>> checkInButtons;  // one cell per day, in day order
    rewards::SignRecords checkInRecords{};
    int diffDay = 0;    // today's slot: whole days since day one, capped at rewardDay
    int signId = 0;     // slot of the last pressed cell (day number - 1)
    int rewardDay = 7;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // Free sign-in of today's slot; id is the pressed cell's day number 1..7.
    void Sign(int id);
    // Make-up sign-in of day id (1..7) after a rewarded video "sign".
    void BuSign(int id);
    // Pays the coins of slot `today` and shows them in the tips panel.
    static void GetReward(int today);

    // Reads the store into diffDay and checkInRecords and sets every cell's look.
    void Refresh();

private:
    // checkInRecords from the store, with the days after today marked ahead.
    void LoadRecords();
    void SaveRecords() const;
    void ShowCells();
};
