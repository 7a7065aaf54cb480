package city.lumo.test;

import android.app.Activity;

/** A player class before any activity started. */
public class IdlePlayer {
    public static Activity currentActivity;

    public static native void SendMessage(String objectName, String methodName, String text);
}
