// SANE's test backend produces a scan on a thread of its own and, when a scan is cancelled or
// fails, cancels that thread asynchronously. A thread stopped that way in the middle of the
// sanitizer's allocator leaves one of its locks held for good, and the leak check at the end of
// the test process then waits on it forever. Every thread of a test process is cancelled at its
// next cancellation point instead (a write to the backend's pipe, a sleep), where it holds no lock.

#include <dlfcn.h>
#include <pthread.h>

extern "C" int pthread_setcanceltype(int type, int *oldtype)
{
    (void)type;
    using SetCancelType = int (*)(int, int *);
    static const auto next = reinterpret_cast<SetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    return next ? next(PTHREAD_CANCEL_DEFERRED, oldtype) : 0;
}
