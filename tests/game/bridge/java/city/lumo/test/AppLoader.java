package city.lumo.test;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/** Starts an app from its own jar, with a class loader of its own as an app has. */
public final class AppLoader {
    private AppLoader() {
    }

    /** Loads the app's player class, runs its start (which loads the game's library) and returns the class. */
    public static Class<?> start(String jar, String library) throws Exception {
        URLClassLoader loader = new URLClassLoader(new URL[] {new File(jar).toURI().toURL()},
                AppLoader.class.getClassLoader());
        Class<?> player = Class.forName("city.lumo.app.AppPlayer", true, loader);
        player.getMethod("start", String.class).invoke(null, library);
        return player;
    }
}
