#pragma once
// The process's Java VM, which the JNI channel layer calls into.
//
// On a phone the VM already runs and the library's JNI_OnLoad hands it over (Adopt). On
// desktop runs and in tests the game starts one in-process from libjvm.so. libjvm is
// opened with dlopen at run time rather than linked, so the game binary starts on machines
// without Java and a missing JVM is a log line, not a loader error.
//
// A process can create one VM only, ever: the first Start wins and later calls get the
// same VM whatever their options. The VM is never destroyed; it ends with the process.
#include <jni.h>

#include <string>
#include <vector>

struct JavaVmOptions {
    // Path of libjvm.so; empty: $JAVA_HOME's, then the system's default JDK, then the JDK
    // the game was built with.
    std::string libjvm;
    // The VM's class path; empty: $CLASSPATH.
    std::string classPath;
    // Further VM options ("-Xmx64m", "-Xcheck:jni", ...).
    std::vector<std::string> options;
};

class JavaVmHost {
public:
    static void Adopt(JavaVM* vm);
    // The running VM, started on first call; null with the reason in `why`.
    static JavaVM* Start(const JavaVmOptions& options, std::string& why);
    static JavaVM* Current();
    // The calling thread's JNI environment, attaching the thread when it is not yet known
    // to the VM; null without a VM. A thread this call attaches is detached as it exits
    // (a thread-local destructor), so native threads that send and end leave no threads
    // behind in the VM; the process's main thread stays attached for the game's life.
    static JNIEnv* Env();
};
