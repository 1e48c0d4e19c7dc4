// A stand-in for the host activity: its static methods only note that they were called.
package org.plinth.cpp;

import java.util.ArrayList;
import java.util.List;

public class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    static void record(String call) { calls.add(call); }
    public static void recordUrl(String url) { record("openURL:" + url); }

    // The calls so far, joined by '|', and a fresh start.
    public static String takeCalls() {
        String all = String.join("|", calls);
        calls.clear();
        return all;
    }

    public static void showInterstitial() { record("showInterstitial"); }
    public static void showBanner() { record("showBanner"); }
    public static void hideBanner() { record("hideBanner"); }
    public static void showRectangleBanner() { record("showRectangleBanner"); }
    public static void showApplovinVedioAds() { record("showApplovinVedioAds"); }
    public static void exitByBackKey() { record("exitByBackKey"); }
}
