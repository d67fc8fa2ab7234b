package org.orvanta.app;

// A host activity class that offers none of the request methods: the glue must report each request as
// failed and leave no Java exception behind.
public class MethodlessActivity {
    private static MethodlessActivity running;

    public static Object getJavaActivity() {
        return running;
    }

    public static void start() {
        running = new MethodlessActivity();
    }
}
