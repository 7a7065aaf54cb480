package city.lumo.app;

import android.app.Activity;

/**
 * An app's player class. It lives in the app's own jar, off the class path, and comes
 * from the app's own class loader, as an app's classes do on a phone: the game's threads
 * cannot find it by name.
 */
public class AppPlayer {
    public static Activity currentActivity;

    public static native void SendMessage(String objectName, String methodName, String text);

    /** What the app does as its activity is created: loads the game's library, then shows the activity. */
    public static void start(String library) {
        System.loadLibrary(library);
        currentActivity = new AppActivity();
    }
}
