package city.lumo.app;

import android.app.Activity;
import city.lumo.test.ChannelActivity;

/**
 * The player class as the game finds it on a phone: the running activity in a static field,
 * and the native way back into the game, registered by the game when its channel layer
 * starts.
 */
public class LumoPlayer {
    public static Activity currentActivity = new ChannelActivity();

    public static native void SendMessage(String objectName, String methodName, String text);
}
