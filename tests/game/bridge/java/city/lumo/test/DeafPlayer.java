package city.lumo.test;

import android.app.Activity;

/** A player class with an activity but no way back into the game. */
public class DeafPlayer {
    public static Activity currentActivity = new ChannelActivity();
}
