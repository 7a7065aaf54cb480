package city.lumo.app;

import android.app.Activity;

/** The app's channel layer: keeps and echoes toasts, counts vibrations from any thread. */
public class AppActivity extends Activity {
    public static volatile String lastToast;
    public static volatile int vibrations;

    public void ADShowTost(String text) {
        lastToast = text;
        AppPlayer.SendMessage("Echo", "Echo", text);
    }

    public void onVibrateShort(String unused) {
        synchronized (AppActivity.class) {
            vibrations++;
        }
    }
}
