// An older host activity: none of the bridge's methods with the right signature, and one
// that throws. There is no engine utility class at all.
package org.plinth.cpp;

public class AppActivity {
    private static int exits = 0;

    public static int showBanner() { return 1; }
    public static void showInterstitial(int times) {}
    public static void exitByBackKey() {
        ++exits;
        throw new IllegalStateException("the host refuses to exit");
    }
    public static int exitCalls() { return exits; }
}
