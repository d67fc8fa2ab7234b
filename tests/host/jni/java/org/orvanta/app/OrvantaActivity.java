package org.orvanta.app;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Map;

// The host activity the JVM test runs the game's bridge against: it offers exactly the methods the
// game calls, records every request, and answers later, when the test (playing the main thread's
// loop) runs the answers it has queued.
public class OrvantaActivity {
    static {
        // Loading the game's library runs its JNI_OnLoad, which finds this class.
        System.load(System.getProperty("orvanta.jni.library"));
    }

    private static OrvantaActivity running;

    private static final Map<String, String> prices = new HashMap<>();
    static {
        prices.put("boost_5", "150円");
        prices.put("boost_11", "300円");
        prices.put("boost_18", "450円");
    }

    // Read by the test through JNI: "method argument…" per request, and the answers not yet given.
    public final ArrayList<String> requests = new ArrayList<>();
    public final ArrayDeque<Runnable> answers = new ArrayDeque<>();
    public String lastShareMessage;
    private long callBackObj;

    public OrvantaActivity() {
        running = this;
    }

    public static Object getJavaActivity() {
        return running;
    }

    public void setCallBackObj(long object) {
        requests.add("setCallBackObj " + object);
        callBackObj = object;
    }

    public void getPurchaseItemInfoListAsync(String ids) {
        requests.add("getPurchaseItemInfoListAsync " + ids);
        StringBuilder items = new StringBuilder();
        for (String id : ids.split("@")) {
            String price = prices.get(id);
            if (price == null)
                continue;
            if (items.length() > 0)
                items.append('@');
            items.append(id).append("#store title#").append(price);
        }
        String result = items.length() > 0 ? "GetInfoSuccess" : "GetInfoIsInvalid";
        String data = items.toString();
        answers.add(() -> onSingletonCallBack(callBackObj, "InAppPurchase_" + result, data, 0));
    }

    public void execInAppPurchase(String productId) {
        requests.add("execInAppPurchase " + productId);
        String result = prices.containsKey(productId) ? "PurchaseSuccess" : "FailedPurchase";
        answers.add(() -> onSingletonCallBack(callBackObj, "InAppPurchase_" + result, productId, 1));
    }

    public void execMovie() {
        requests.add("execMovie");
        answers.add(() -> onSingletonCallBack(callBackObj, "AdMovie_AdWatched", "", 0));
        answers.add(() -> onSingletonCallBack(callBackObj, "AdMovie_AdClosed", "", 0));
    }

    public void execOpenSpecialTweet(String message, String image, String url, int value) {
        requests.add("execOpenSpecialTweet " + image + " " + url + " " + value);
        lastShareMessage = message;
    }

    public native void onSingletonCallBack(long callbackObject, String name, String data, int value);
}
