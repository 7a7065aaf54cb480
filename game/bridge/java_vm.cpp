#include "game/bridge/java_vm.h"

#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

std::mutex g_startMutex;
std::atomic<JavaVM*> g_vm{nullptr};

using CreateVmFn = jint(JNICALL*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

std::vector<std::string> LibjvmCandidates(const JavaVmOptions& options) {
    if (!options.libjvm.empty()) return {options.libjvm};
    std::vector<std::string> paths;
    if (const char* home = std::getenv("JAVA_HOME"); home && *home)
        paths.push_back(std::string(home) + "/lib/server/libjvm.so");
    paths.push_back("/usr/lib/jvm/default-java/lib/server/libjvm.so");
#ifdef LUMO_BUILD_LIBJVM
    paths.push_back(LUMO_BUILD_LIBJVM);
#endif
    return paths;
}

// Detaches the thread Env() attached when the thread ends. Runs after the thread's last
// Java call has returned, so no Java frames are on its stack. A VM that ends while such a
// thread still runs is gone with the process: nothing is left to detach from.
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// The process's first thread: its thread-local destructors run inside exit(), while the VM
// may be shutting down, so it is never detached; it stays attached until the process ends.
bool IsMainThread() { return syscall(SYS_gettid) == getpid(); }

}  // namespace

void JavaVmHost::Adopt(JavaVM* vm) { g_vm = vm; }

JavaVM* JavaVmHost::Current() { return g_vm; }

JavaVM* JavaVmHost::Start(const JavaVmOptions& options, std::string& why) {
    std::lock_guard lock(g_startMutex);
    if (JavaVM* vm = g_vm) return vm;

    void* lib = nullptr;
    std::string tried;
    for (const std::string& path : LibjvmCandidates(options)) {
        // The handle is kept for the life of the process, as the VM is.
        lib = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (lib) break;
        const char* err = dlerror();
        tried += (tried.empty() ? "" : "; ") + (err ? std::string(err) : path);
    }
    if (!lib) {
        why = "no Java VM (" + tried + ")";
        return nullptr;
    }
    auto created = reinterpret_cast<CreatedVmsFn>(dlsym(lib, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVmFn>(dlsym(lib, "JNI_CreateJavaVM"));
    if (!created || !create) {
        why = "libjvm has no JNI_CreateJavaVM";
        return nullptr;
    }
    // A VM someone else in the process started is the one to use: there can be only one.
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (created(&existing, 1, &count) == JNI_OK && count > 0) {
        g_vm = existing;
        return existing;
    }

    std::string classPath = options.classPath;
    if (classPath.empty())
        if (const char* cp = std::getenv("CLASSPATH")) classPath = cp;
    // -Xrs leaves SIGINT, SIGTERM and SIGQUIT to the game: the VM is a guest here.
    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Xrs"};
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = jint(vmOptions.size());
    args.options = vmOptions.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK) {
        why = "JNI_CreateJavaVM failed with " + std::to_string(rc);
        return nullptr;
    }
    g_vm = vm;
    return vm;
}

JNIEnv* JavaVmHost::Env() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) return nullptr;
    // As a daemon an attached thread never holds up the VM's shutdown.
    if (vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    if (!IsMainThread()) t_attachment.vm = vm;
    return env;
}
