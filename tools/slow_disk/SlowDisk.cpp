// A slow, filling or failing disk for one folder, put under a program by LD_PRELOAD: the
// program's own writes to files under that folder (write, pwrite, writev and their 64-bit
// names, the calls Qt's file engine and the C library make) wait so that together they go
// at a set rate, and can end with ENOSPC after a number of bytes or with EROFS some time
// after the first write. The program's wall clock can jump ahead once, some time after
// that first write, as a clock set by hand or by the network does. Everything else passes
// through unchanged. Set by the environment:
//   KO_SLOW_DISK_FOLDER            the folder (absolute); without it nothing changes
//   KO_SLOW_DISK_BYTES_PER_SECOND  the rate of the writes under it (0 or unset: full speed)
//   KO_SLOW_DISK_FULL_AFTER_BYTES  bytes the disk takes before it is full (ENOSPC); from
//                                  then on its free space reads as 0
//   KO_SLOW_DISK_READ_ONLY_AFTER_MS  from this long after the first write the folder is
//                                  read-only (EROFS for writes and for opens for writing)
//   KO_SLOW_DISK_FULL_WHEN, KO_SLOW_DISK_READ_ONLY_WHEN
//                                  a path: the disk is full, or read-only, from the moment
//                                  a file of that path exists (another program filled the
//                                  disk, the system remounted it)
//   KO_SLOW_DISK_CLOCK_JUMP_SECONDS  the wall clock (CLOCK_REALTIME, gettimeofday, time)
//                                  goes ahead by this many seconds ...
//   KO_SLOW_DISK_CLOCK_JUMP_AFTER_MS  ... from this long after the first write, or
//   KO_SLOW_DISK_CLOCK_JUMP_WHEN   ... from the moment a file of this path exists
// Each first event (the first write, the disk full, read-only, the clock jump) is told
// once on standard output with the prefix "slow-disk: ".
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

namespace {

using WriteFn = ssize_t (*)(int, const void*, size_t);
using PwriteFn = ssize_t (*)(int, const void*, size_t, off_t);
using WritevFn = ssize_t (*)(int, const struct iovec*, int);
using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);
using StatvfsFn = int (*)(const char*, struct statvfs*);
using Statvfs64Fn = int (*)(const char*, struct statvfs64*);
using ClockFn = int (*)(clockid_t, struct timespec*);
using TimeofdayFn = int (*)(struct timeval*, void*);

// Plain data, so that it is in place before any constructor runs (the library's own
// start-up below sets it, whatever the order of the initialisers).
struct Settings {
    char folder[4096];  // with a trailing '/'
    std::size_t folderLength;
    std::int64_t rate;
    std::int64_t fullAfter;
    std::int64_t readOnlyAfterMs;
    std::int64_t jumpAfterMs;
    std::int64_t jumpSeconds;
    const char* fullWhen;
    const char* readOnlyWhen;
    const char* jumpWhen;
};

Settings gSettings;
std::atomic<bool> gActive{false};

std::atomic<WriteFn> gWrite{nullptr};
std::atomic<PwriteFn> gPwrite{nullptr};
std::atomic<PwriteFn> gPwrite64{nullptr};
std::atomic<WritevFn> gWritev{nullptr};
std::atomic<OpenFn> gOpen{nullptr};
std::atomic<OpenFn> gOpen64{nullptr};
std::atomic<OpenatFn> gOpenat{nullptr};
std::atomic<OpenatFn> gOpenat64{nullptr};
std::atomic<StatvfsFn> gStatvfs{nullptr};
std::atomic<Statvfs64Fn> gStatvfs64{nullptr};
std::atomic<ClockFn> gClock{nullptr};
std::atomic<TimeofdayFn> gTimeofday{nullptr};

// The disk's own state, shared by every thread that writes.
std::mutex gMutex;
std::int64_t gWritten = 0;
bool gFull = false;
// Monotonic nanoseconds: when the disk is free again, and of the first write (0: none yet).
std::int64_t gFreeAt = 0;
std::atomic<std::int64_t> gFirstWriteAt{0};
std::atomic<bool> gToldReadOnly{false};
std::atomic<bool> gToldJump{false};
std::atomic<bool> gFullSeen{false};
std::atomic<bool> gReadOnlySeen{false};
std::atomic<bool> gJumpSeen{false};

// Whether the file `path` exists, kept once it did.
bool appeared(const char* path, std::atomic<bool>& seen) {
    if (seen.load()) return true;
    if (!path || !*path || syscall(SYS_faccessat, AT_FDCWD, path, F_OK, 0) != 0) return false;
    seen = true;
    return true;
}

std::int64_t monotonicNs() {
    struct timespec now {};
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// Told on standard output, a whole line in one system call: no buffer of the program is
// touched.
void tell(const std::string& text) {
    const std::string line = "slow-disk: " + text + "\n";
    syscall(SYS_write, 1, line.data(), line.size());
}

std::int64_t number(const char* name, std::int64_t absent) {
    const char* text = std::getenv(name);
    if (!text || !*text) return absent;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return end && *end == '\0' ? value : absent;
}

template <class Fn>
void resolve(std::atomic<Fn>& slot, const char* name) {
    slot.store(reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name)));
}

__attribute__((constructor)) void setUp() {
    resolve(gWrite, "write");
    resolve(gPwrite, "pwrite");
    resolve(gPwrite64, "pwrite64");
    resolve(gWritev, "writev");
    resolve(gOpen, "open");
    resolve(gOpen64, "open64");
    resolve(gOpenat, "openat");
    resolve(gOpenat64, "openat64");
    resolve(gStatvfs, "statvfs");
    resolve(gStatvfs64, "statvfs64");
    resolve(gClock, "clock_gettime");
    resolve(gTimeofday, "gettimeofday");
    const char* folder = std::getenv("KO_SLOW_DISK_FOLDER");
    if (!folder || folder[0] != '/') return;
    std::size_t length = std::strlen(folder);
    if (length + 2 > sizeof gSettings.folder) return;
    std::memcpy(gSettings.folder, folder, length);
    if (gSettings.folder[length - 1] != '/') gSettings.folder[length++] = '/';
    gSettings.folder[length] = '\0';
    gSettings.folderLength = length;
    gSettings.rate = number("KO_SLOW_DISK_BYTES_PER_SECOND", 0);
    gSettings.fullAfter = number("KO_SLOW_DISK_FULL_AFTER_BYTES", -1);
    gSettings.readOnlyAfterMs = number("KO_SLOW_DISK_READ_ONLY_AFTER_MS", -1);
    gSettings.jumpAfterMs = number("KO_SLOW_DISK_CLOCK_JUMP_AFTER_MS", -1);
    gSettings.jumpSeconds = number("KO_SLOW_DISK_CLOCK_JUMP_SECONDS", 0);
    gSettings.fullWhen = std::getenv("KO_SLOW_DISK_FULL_WHEN");
    gSettings.readOnlyWhen = std::getenv("KO_SLOW_DISK_READ_ONLY_WHEN");
    gSettings.jumpWhen = std::getenv("KO_SLOW_DISK_CLOCK_JUMP_WHEN");
    gActive = true;
}

// The folder itself or anything in it.
bool underFolder(const char* path) {
    const std::size_t length = gSettings.folderLength;
    if (!path || length == 0 || std::strncmp(path, gSettings.folder, length - 1) != 0) return false;
    return path[length - 1] == '/' || path[length - 1] == '\0';
}

bool fileUnderFolder(int fd) {
    if (!gActive || fd < 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    return underFolder(target);
}

// Milliseconds since the first write under the folder; -1 before it.
std::int64_t sinceFirstWriteMs() {
    const std::int64_t first = gFirstWriteAt.load();
    return first == 0 ? -1 : (monotonicNs() - first) / 1000000;
}

bool readOnlyNow() {
    const bool afterTime = gSettings.readOnlyAfterMs >= 0 && sinceFirstWriteMs() >= gSettings.readOnlyAfterMs;
    if (!afterTime && !appeared(gSettings.readOnlyWhen, gReadOnlySeen)) return false;
    if (!gToldReadOnly.exchange(true)) tell("the folder is read-only from here");
    return true;
}

// How many of `bytes` the disk takes now (after its wait at the rate), or -1 with errno.
ssize_t admit(std::size_t bytes) {
    std::int64_t wakeAt = 0;
    std::size_t taken = bytes;
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        const std::int64_t now = monotonicNs();
        std::int64_t expected = 0;
        if (gFirstWriteAt.compare_exchange_strong(expected, now)) tell(std::string("first write under ") + gSettings.folder);
        if (readOnlyNow()) {
            errno = EROFS;
            return -1;
        }
        if (gSettings.fullAfter >= 0 || appeared(gSettings.fullWhen, gFullSeen)) {
            const std::int64_t room = gFullSeen.load() ? 0 : gSettings.fullAfter - gWritten;
            if (room <= 0) {
                if (!gFull) tell("the disk is full after " + std::to_string(gWritten) + " bytes");
                gFull = true;
                errno = ENOSPC;
                return -1;
            }
            if (static_cast<std::int64_t>(taken) > room) taken = static_cast<std::size_t>(room);
        }
        gWritten += static_cast<std::int64_t>(taken);
        if (gSettings.rate > 0) {
            const std::int64_t start = gFreeAt > now ? gFreeAt : now;
            gFreeAt = start + static_cast<std::int64_t>(taken) * 1000000000 / gSettings.rate;
            wakeAt = gFreeAt;
        }
    }
    if (wakeAt > 0) {
        struct timespec until {};
        until.tv_sec = static_cast<time_t>(wakeAt / 1000000000);
        until.tv_nsec = static_cast<long>(wakeAt % 1000000000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    return static_cast<ssize_t>(taken);
}

bool opensForWriting(int flags) {
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0;
}

std::int64_t clockOffsetNs() {
    if (gSettings.jumpSeconds == 0) return 0;
    const bool afterTime = gSettings.jumpAfterMs >= 0 && sinceFirstWriteMs() >= gSettings.jumpAfterMs;
    if (!afterTime && !appeared(gSettings.jumpWhen, gJumpSeen)) return 0;
    if (!gToldJump.exchange(true)) tell("the wall clock jumps ahead by " + std::to_string(gSettings.jumpSeconds) + " s");
    return gSettings.jumpSeconds * 1000000000;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t bytes) {
    const WriteFn real = gWrite.load();
    if (!fileUnderFolder(fd)) return real ? real(fd, data, bytes) : syscall(SYS_write, fd, data, bytes);
    const ssize_t taken = admit(bytes);
    if (taken < 0) return -1;
    return real(fd, data, static_cast<size_t>(taken));
}

ssize_t pwrite(int fd, const void* data, size_t bytes, off_t offset) {
    const PwriteFn real = gPwrite.load();
    if (!fileUnderFolder(fd)) return real ? real(fd, data, bytes, offset) : syscall(SYS_pwrite64, fd, data, bytes, offset);
    const ssize_t taken = admit(bytes);
    if (taken < 0) return -1;
    return real(fd, data, static_cast<size_t>(taken), offset);
}

ssize_t pwrite64(int fd, const void* data, size_t bytes, off_t offset) {
    const PwriteFn real = gPwrite64.load();
    if (!fileUnderFolder(fd)) return real ? real(fd, data, bytes, offset) : syscall(SYS_pwrite64, fd, data, bytes, offset);
    const ssize_t taken = admit(bytes);
    if (taken < 0) return -1;
    return real(fd, data, static_cast<size_t>(taken), offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    const WritevFn real = gWritev.load();
    if (!fileUnderFolder(fd)) return real ? real(fd, parts, count) : syscall(SYS_writev, fd, parts, count);
    // The parts one after the other, each through the disk; a part taken short ends the call.
    ssize_t total = 0;
    for (int i = 0; i < count; ++i) {
        if (parts[i].iov_len == 0) continue;
        const ssize_t taken = admit(parts[i].iov_len);
        if (taken < 0) return total > 0 ? total : -1;
        const ssize_t done = gWrite.load()(fd, parts[i].iov_base, static_cast<size_t>(taken));
        if (done < 0) return total > 0 ? total : -1;
        total += done;
        if (static_cast<size_t>(done) != parts[i].iov_len) break;
    }
    return total;
}

static int refusedOpen(const char* path, int flags) {
    if (gActive && underFolder(path) && opensForWriting(flags) && readOnlyNow()) {
        errno = EROFS;
        return 1;
    }
    return 0;
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (refusedOpen(path, flags)) return -1;
    const OpenFn real = gOpen.load();
    return real ? real(path, flags, mode) : static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (refusedOpen(path, flags)) return -1;
    const OpenFn real = gOpen64.load();
    return real ? real(path, flags, mode) : static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int openat(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (refusedOpen(path, flags)) return -1;
    const OpenatFn real = gOpenat.load();
    return real ? real(dir, path, flags, mode) : static_cast<int>(syscall(SYS_openat, dir, path, flags, mode));
}

int openat64(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (refusedOpen(path, flags)) return -1;
    const OpenatFn real = gOpenat64.load();
    return real ? real(dir, path, flags, mode) : static_cast<int>(syscall(SYS_openat, dir, path, flags, mode));
}

static void emptyOnceFull(const char* path, struct statvfs* info) {
    if (!gActive || !underFolder(path)) return;
    const std::lock_guard<std::mutex> lock(gMutex);
    if (!gFull && !appeared(gSettings.fullWhen, gFullSeen)) return;
    info->f_bavail = 0;
    info->f_bfree = 0;
}

int statvfs(const char* path, struct statvfs* info) noexcept {
    const StatvfsFn real = gStatvfs.load();
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const int result = real(path, info);
    if (result == 0) emptyOnceFull(path, info);
    return result;
}

int statvfs64(const char* path, struct statvfs64* info) noexcept {
    const Statvfs64Fn real = gStatvfs64.load();
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const int result = real(path, info);
    if (result == 0 && gActive && underFolder(path)) {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (gFull || appeared(gSettings.fullWhen, gFullSeen)) {
            info->f_bavail = 0;
            info->f_bfree = 0;
        }
    }
    return result;
}

int clock_gettime(clockid_t clock, struct timespec* now) noexcept {
    const ClockFn real = gClock.load();
    const int result = real ? real(clock, now) : static_cast<int>(syscall(SYS_clock_gettime, clock, now));
    if (result != 0 || !gActive || (clock != CLOCK_REALTIME && clock != CLOCK_REALTIME_COARSE)) return result;
    const std::int64_t offset = clockOffsetNs();
    if (offset == 0) return result;
    const std::int64_t ns = std::int64_t{now->tv_sec} * 1000000000 + now->tv_nsec + offset;
    now->tv_sec = static_cast<time_t>(ns / 1000000000);
    now->tv_nsec = static_cast<long>(ns % 1000000000);
    return result;
}

int gettimeofday(struct timeval* now, void* zone) noexcept {
    const TimeofdayFn real = gTimeofday.load();
    const int result = real ? real(now, zone) : static_cast<int>(syscall(SYS_gettimeofday, now, zone));
    if (result != 0 || !gActive) return result;
    const std::int64_t offset = clockOffsetNs();
    if (offset == 0) return result;
    const std::int64_t us = std::int64_t{now->tv_sec} * 1000000 + now->tv_usec + offset / 1000;
    now->tv_sec = static_cast<time_t>(us / 1000000);
    now->tv_usec = static_cast<suseconds_t>(us % 1000000);
    return result;
}

time_t time(time_t* out) noexcept {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (out) *out = now.tv_sec;
    return now.tv_sec;
}

}  // extern "C"
