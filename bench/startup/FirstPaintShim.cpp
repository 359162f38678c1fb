// Preloaded (LD_PRELOAD) into a Qt program on an X server by the start-up
// benchmark. At the program's first paint, the first image it sends to a
// drawable of the server (a shared-memory or plain image put, or a copy from
// a server-side pixmap), it writes to the file named by
// KORVESSA_FIRST_PAINT_OUT:
//
//   first_paint_ns  the time from KORVESSA_FIRST_PAINT_T0 (CLOCK_MONOTONIC in
//                   nanoseconds, taken by the launcher just before it started
//                   the program) to the paint, once it has been flushed
//   peak_rss_kb     the peak resident memory so far (VmHWM)
//   mapped FILE     each file mapped into the program by then (libraries,
//                   plugins, fonts), one a line
//
// and ends the program at once, so that both programs of a pair are measured
// up to the same point. Without KORVESSA_FIRST_PAINT_OUT it only passes the
// calls on.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

// The few declarations of libxcb needed here, so that the shim builds
// without its headers.
extern "C" {
struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
}

namespace {

using Connection = xcb_connection_t;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000000000 + now.tv_nsec;
}

// The real function: the next definition after the shim's, or, when the
// library that defines it was loaded with a plugin (outside the global
// scope, which RTLD_NEXT searches), the one of that library.
template <typename Function> Function next(const char* name, const char* library) {
    void* symbol = dlsym(RTLD_NEXT, name);
    if (!symbol) {
        if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD))
            symbol = dlsym(handle, name);
    }
    if (!symbol) {
        std::fprintf(stderr, "first-paint shim: %s not found\n", name);
        _exit(127);
    }
    return reinterpret_cast<Function>(symbol);
}

long peakRssKb() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(status);
    return kb;
}

// The files mapped into the process, each once, in the order of the map.
void writeMappedFiles(FILE* out) {
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps)
        return;
    std::set<std::string> seen;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        const char* path = std::strchr(line, '/');
        if (!path)
            continue;
        std::string file(path);
        if (!file.empty() && file.back() == '\n')
            file.pop_back();
        if (seen.insert(file).second)
            std::fprintf(out, "mapped %s\n", file.c_str());
    }
    std::fclose(maps);
}

// Called right after the first image has gone to the server.
[[noreturn]] void firstPaint(Connection* connection, const char* call, int width, int height) {
    using Flush = int (*)(Connection*);
    static const Flush flush = next<Flush>("xcb_flush", "libxcb.so.1");
    flush(connection);
    const std::int64_t now = monotonicNs();
    const char* outPath = std::getenv("KORVESSA_FIRST_PAINT_OUT");
    const char* startText = std::getenv("KORVESSA_FIRST_PAINT_T0");
    const std::int64_t start = startText ? std::strtoll(startText, nullptr, 10) : 0;
    int status = 1;
    if (FILE* out = outPath ? std::fopen(outPath, "w") : nullptr) {
        std::fprintf(out, "first_paint_ns %lld\npeak_rss_kb %ld\npaint %s %dx%d\n",
                     static_cast<long long>(now - start), peakRssKb(), call, width, height);
        writeMappedFiles(out);
        status = std::fclose(out) == 0 ? 0 : 1;
    }
    _exit(status);
}

bool measuring() {
    static const bool on = std::getenv("KORVESSA_FIRST_PAINT_OUT") != nullptr;
    return on;
}

} // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(Connection* c, std::uint32_t drawable, std::uint32_t gc,
                                    std::uint16_t totalWidth, std::uint16_t totalHeight,
                                    std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                                    std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY,
                                    std::uint8_t depth, std::uint8_t format, std::uint8_t sendEvent,
                                    std::uint32_t segment, std::uint32_t offset) {
    using Real = xcb_void_cookie_t (*)(Connection*, std::uint32_t, std::uint32_t, std::uint16_t,
                                       std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t,
                                       std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                                       std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
    static const Real real = next<Real>("xcb_shm_put_image", "libxcb-shm.so.0");
    const xcb_void_cookie_t cookie =
        real(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY,
             depth, format, sendEvent, segment, offset);
    if (measuring())
        firstPaint(c, "shm_put_image", srcWidth, srcHeight);
    return cookie;
}

xcb_void_cookie_t xcb_put_image(Connection* c, std::uint8_t format, std::uint32_t drawable,
                                std::uint32_t gc, std::uint16_t width, std::uint16_t height,
                                std::int16_t dstX, std::int16_t dstY, std::uint8_t leftPad,
                                std::uint8_t depth, std::uint32_t dataLength,
                                const std::uint8_t* data) {
    using Real = xcb_void_cookie_t (*)(
        Connection*, std::uint8_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
        std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t, const std::uint8_t*);
    static const Real real = next<Real>("xcb_put_image", "libxcb.so.1");
    const xcb_void_cookie_t cookie =
        real(c, format, drawable, gc, width, height, dstX, dstY, leftPad, depth, dataLength, data);
    if (measuring())
        firstPaint(c, "put_image", width, height);
    return cookie;
}

xcb_void_cookie_t xcb_copy_area(Connection* c, std::uint32_t source, std::uint32_t destination,
                                std::uint32_t gc, std::int16_t srcX, std::int16_t srcY,
                                std::int16_t dstX, std::int16_t dstY, std::uint16_t width,
                                std::uint16_t height) {
    using Real = xcb_void_cookie_t (*)(Connection*, std::uint32_t, std::uint32_t, std::uint32_t,
                                       std::int16_t, std::int16_t, std::int16_t, std::int16_t,
                                       std::uint16_t, std::uint16_t);
    static const Real real = next<Real>("xcb_copy_area", "libxcb.so.1");
    const xcb_void_cookie_t cookie =
        real(c, source, destination, gc, srcX, srcY, dstX, dstY, width, height);
    if (measuring())
        firstPaint(c, "copy_area", width, height);
    return cookie;
}
}
