// A stand-in for the engine utility class: notes the address and refuses "refuse:" ones.
package org.plinth.lib;

public class PlinthHelper {
    public static boolean openURL(String url) {
        org.plinth.cpp.AppActivity.recordUrl(url);
        return !url.startsWith("refuse:");
    }
}
