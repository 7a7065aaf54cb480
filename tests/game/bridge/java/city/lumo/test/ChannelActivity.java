package city.lumo.test;

import android.app.Activity;
import city.lumo.app.LumoPlayer;

/**
 * A distributor's channel layer, as small as the game's tests need: videos are answered
 * from a thread of their own after a short delay, the configuration at once, toasts are
 * kept and echoed, and a few calls count or throw. It has no onHasShortcutInstalled, so
 * that question fails on the Java side.
 */
public class ChannelActivity extends Activity {
    static final String RECEIVER = "ClientIdeMessage";
    static final long VIDEO_MILLIS = 100;

    static final String CONFIG = "{\"channelName\":\"oppo\",\"platform\":\"Android\",\"mail\":\"客服@lumo.city 🚗\","
            + "\"moreGames\":true,\"showExit\":true,\"safeSize\":40,\"AGE\":2,\"SCIauthor\":\"路摩城工作室\"}";

    public static volatile String lastToast;
    public static volatile String videoThread;
    public static volatile boolean videoAnswered;
    public static volatile int vibrations;

    /** Called by the tests before each case: the VM, and so these fields, outlive a case. */
    public static void reset() {
        lastToast = null;
        videoThread = null;
        videoAnswered = false;
        vibrations = 0;
    }

    public void ADShowVideo(String tag) {
        playVideo(tag);
    }

    public void TestADShowVideo(String tag) {
        playVideo(tag);
    }

    private void playVideo(String tag) {
        videoAnswered = false;
        Thread player = new Thread(() -> {
            try {
                Thread.sleep(VIDEO_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
            videoThread = Thread.currentThread().getName();
            LumoPlayer.SendMessage(RECEIVER, "callMsg", "奖励 " + tag);
            videoAnswered = true;
        }, "channel-video");
        player.setDaemon(true);
        player.start();
    }

    public void onReady(String unused) {
    }

    public void onChannelInfo(String unused) {
        LumoPlayer.SendMessage(RECEIVER, "callChannel", CONFIG);
    }

    /** Keeps the text and sends it straight back to the object "Echo". */
    public void ADShowTost(String text) {
        lastToast = text;
        LumoPlayer.SendMessage("Echo", "Echo", text);
    }

    public void onVibrateShort(String unused) {
        vibrations++;
    }

    public void onLogout(String unused) {
        throw new IllegalStateException("nobody is signed in");
    }
}
