package android.app;

/** Stands in for the phone's activity class, so the player's field has its device type. */
public class Activity {
}
