// Linked into the test programs of the sanitized build only.
//
// QtTest stops its watchdog thread with QThread::wait(), which returns once the thread has run
// its last Qt code, not once the thread is gone: glibc is still freeing its TLS. LeakSanitizer's
// check at exit stops every thread of the process, and stopping one in that state can crash its
// tracer ("Tracer caught signal 11", a failed test whose every function passed). The check is the
// first exit handler registered, so it runs last; this one, registered later, runs before it and
// lets ending threads end.
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int OtherThreads() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return 0;
    int count = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.') ++count;
    closedir(tasks);
    return count - 1;
}

void LetEndingThreadsEnd() {
    // An ending thread is gone within microseconds. One still there after a second is not
    // ending (it waits for work), and the leak check stops such a thread safely.
    for (int waited = 0; waited < 1000 && OtherThreads() > 0; ++waited) usleep(1000);
}

const int registered = std::atexit(LetEndingThreadsEnd);

}  // namespace
