// rir5-xprobe: a tiny X client that looks at the editor from outside, on an X server of the
// caller's own (DISPLAY). It finds the editor's main window, types keys into it through the
// server's XTEST extension (as a keyboard would), and measures how long the editor's GUI thread
// takes to answer the window manager's ping (_NET_WM_PING): Qt answers it from the event loop of
// the main thread, so each answer's delay is a hold of that thread seen from outside.
//
//   rir5-xprobe window <pid> [waitMs]          the largest shown top-level window of process <pid>
//   rir5-xprobe keys <window> <gapMs> <key>... each key (e.g. ctrl+slash, ctrl+g, Down) pressed
//                                              and released, <gapMs> apart
//   rir5-xprobe talk <window> <gapMs> <seconds> Down and Up in turns of eight, <gapMs> apart
//   rir5-xprobe answer <pid> <window>          Return pressed in each other shown top-level window
//                                              of process <pid> (a notice over <window>)
//   rir5-xprobe click <window> <x> <y>         the first button clicked there
//   rir5-xprobe shot <window> <file.ppm>       what the window shows, as a picture
//   rir5-xprobe ping <window> <everyMs> <seconds>
//        one line per ping: "<sent, ms of the system clock> <answered after, ms>" (-1: never
//        answered), then "max <ms> pings <n> unanswered <n>"
//
// XTEST is reached through libXtst at run time (the library is part of the X client libraries
// every desktop has; its development files are not needed for this one call).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <dlfcn.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

long long nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

void sleepMs(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, nullptr);
}

long windowPid(Display *d, Window w)
{
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success
        && data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

// Without a window manager the editor's top-level windows are children of the root: those of
// process `pid` that are shown, the largest first.
std::vector<Window> shownWindows(Display *d, long pid)
{
    Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
    unsigned int n = 0;
    std::vector<std::pair<long, Window>> found;
    if (XQueryTree(d, root, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && windowPid(d, children[i]) == pid)
                found.emplace_back(-long(a.width) * a.height, children[i]);
        }
        if (children)
            XFree(children);
    }
    std::sort(found.begin(), found.end());
    std::vector<Window> windows;
    for (const auto &f : found)
        windows.push_back(f.second);
    return windows;
}

Window findWindow(Display *d, long pid, long waitMs)
{
    const long long until = nowMs(CLOCK_MONOTONIC) + waitMs;
    do {
        const std::vector<Window> shown = shownWindows(d, pid);
        if (!shown.empty())
            return shown.front();
        sleepMs(50);
    } while (nowMs(CLOCK_MONOTONIC) < until);
    return 0;
}

using FakeKey = int (*)(Display *, unsigned int, int, unsigned long);

using FakeMotion = int (*)(Display *, int, int, int, unsigned long);

void *xtest(const char *name)
{
    static void *lib = dlopen("libXtst.so.6", RTLD_NOW);
    void *f = lib ? dlsym(lib, name) : nullptr;
    if (!f) {
        std::fprintf(stderr, "rir5-xprobe: no %s in libXtst.so.6\n", name);
        std::exit(2);
    }
    return f;
}

FakeKey fakeKey()
{
    return reinterpret_cast<FakeKey>(xtest("XTestFakeKeyEvent"));
}

int click(Display *d, Window w, int x, int y)
{
    const auto motion = reinterpret_cast<FakeMotion>(xtest("XTestFakeMotionEvent"));
    const auto button = reinterpret_cast<FakeKey>(xtest("XTestFakeButtonEvent"));
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    motion(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    button(d, 1, True, CurrentTime);
    button(d, 1, False, CurrentTime);
    XSync(d, False);
    return 0;
}

// "ctrl+shift+x": the modifiers held around the last key.
void pressKey(Display *d, FakeKey fake, const std::string &spec)
{
    std::vector<KeyCode> held;
    std::string rest = spec;
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        const std::string mod = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        const KeySym sym = mod == "ctrl" ? XK_Control_L : mod == "shift" ? XK_Shift_L : mod == "alt" ? XK_Alt_L : NoSymbol;
        if (sym != NoSymbol)
            held.push_back(XKeysymToKeycode(d, sym));
    }
    const KeySym sym = XStringToKeysym(rest.c_str());
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
    if (!code) {
        std::fprintf(stderr, "rir5-xprobe: no key \"%s\"\n", rest.c_str());
        return;
    }
    for (KeyCode m : held)
        fake(d, m, True, CurrentTime);
    fake(d, code, True, CurrentTime);
    fake(d, code, False, CurrentTime);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        fake(d, *m, False, CurrentTime);
    XFlush(d);
}

void focus(Display *d, Window w)
{
    XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    XFlush(d);
}

int keys(Display *d, Window w, long gap, int count, char **specs)
{
    const FakeKey fake = fakeKey();
    focus(d, w);
    for (int i = 0; i < count; ++i) {
        sleepMs(gap);
        pressKey(d, fake, specs[i]);
    }
    XSync(d, False);
    return 0;
}

// A notice (a modal box) takes the keys from the main window: answered as a user would.
int answer(Display *d, long pid, Window main)
{
    const FakeKey fake = fakeKey();
    for (Window w : shownWindows(d, pid)) {
        if (w == main)
            continue;
        focus(d, w);
        sleepMs(50);
        pressKey(d, fake, "Return");
        sleepMs(50);
        std::printf("answered 0x%lx\n", (unsigned long)w);
    }
    focus(d, main);
    XSync(d, False);
    return 0;
}

int talk(Display *d, Window w, long gap, long seconds)
{
    const FakeKey fake = fakeKey();
    const long long until = nowMs(CLOCK_MONOTONIC) + seconds * 1000;
    for (int n = 0; nowMs(CLOCK_MONOTONIC) < until; ++n) {
        if (n % 50 == 0)
            focus(d, w);
        pressKey(d, fake, (n / 8) % 2 ? "Up" : "Down");
        sleepMs(gap);
    }
    XSync(d, False);
    return 0;
}

// Pings sent every `every` ms whether or not the ones before were answered (Qt echoes the
// ping's timestamp, data.l[1], which numbers it here); an answer is sent to the root window.
int ping(Display *d, Window w, long every, long seconds)
{
    const Window root = DefaultRootWindow(d);
    XSelectInput(d, root, StructureNotifyMask | SubstructureNotifyMask);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom pingAtom = XInternAtom(d, "_NET_WM_PING", False);
    std::map<unsigned long, std::pair<long long, long long>> sent; // number -> wall ms, monotonic ms
    std::vector<std::pair<long long, long long>> results;          // wall ms sent, answered after
    const long long start = nowMs(CLOCK_MONOTONIC);
    const long long until = start + seconds * 1000;
    long long next = start;
    unsigned long number = 1;
    const int fd = ConnectionNumber(d);
    auto take = [&](const XEvent &e) {
        if (e.type != ClientMessage || e.xclient.message_type != protocols
            || Atom(e.xclient.data.l[0]) != pingAtom)
            return;
        const auto it = sent.find((unsigned long)e.xclient.data.l[1]);
        if (it == sent.end())
            return;
        results.emplace_back(it->second.first, nowMs(CLOCK_MONOTONIC) - it->second.second);
        sent.erase(it);
    };
    // After the last ping, answers are awaited 5 s more.
    while (nowMs(CLOCK_MONOTONIC) < until + 5000 && (nowMs(CLOCK_MONOTONIC) < until || !sent.empty())) {
        long long t = nowMs(CLOCK_MONOTONIC);
        if (t >= next && t < until) {
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = long(pingAtom);
            e.xclient.data.l[1] = long(number);
            e.xclient.data.l[2] = long(w);
            sent[number++] = {nowMs(CLOCK_REALTIME), t};
            XSendEvent(d, w, False, NoEventMask, &e);
            XFlush(d);
            next += every;
        }
        while (XPending(d)) {
            XEvent e{};
            XNextEvent(d, &e);
            take(e);
        }
        t = nowMs(CLOCK_MONOTONIC);
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(std::max<long long>(1, std::min<long long>(next - t, 5))));
    }
    long long longest = 0;
    for (const auto &[wall, rtt] : sent)
        results.emplace_back(rtt.first, -1);
    std::sort(results.begin(), results.end());
    for (const auto &[wall, rtt] : results) {
        std::printf("%lld %lld\n", wall, rtt);
        longest = std::max(longest, rtt);
    }
    std::printf("max %lld pings %zu unanswered %zu\n", longest, results.size(), sent.size());
    return 0;
}

int shot(Display *d, Window w, const char *path)
{
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a))
        return 1;
    XImage *image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    FILE *f = image ? std::fopen(path, "wb") : nullptr;
    if (!f)
        return 1;
    std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)((p & image->red_mask) >> 16),
                                          (unsigned char)((p & image->green_mask) >> 8),
                                          (unsigned char)(p & image->blue_mask)};
            std::fwrite(rgb, 1, 3, f);
        }
    }
    std::fclose(f);
    XDestroyImage(image);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: rir5-xprobe window <pid> [waitMs] | keys <window> <gapMs> <key>... |"
                             " talk <window> <gapMs> <seconds> | click <window> <x> <y> | answer <pid> <window> | shot <window> <file.ppm> | ping <window> <everyMs> <seconds>\n");
        return 2;
    }
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "rir5-xprobe: cannot open the display\n");
        return 2;
    }
    const std::string what = argv[1];
    if (what == "window") {
        const Window w = findWindow(d, std::atol(argv[2]), argc > 3 ? std::atol(argv[3]) : 30000);
        if (!w)
            return 1;
        std::printf("0x%lx\n", (unsigned long)w);
        return 0;
    }
    if (what == "answer" && argc >= 4)
        return answer(d, std::atol(argv[2]), Window(std::strtoul(argv[3], nullptr, 0)));
    const Window w = Window(std::strtoul(argv[2], nullptr, 0));
    if (what == "keys" && argc >= 4)
        return keys(d, w, std::atol(argv[3]), argc - 4, argv + 4);
    if (what == "talk" && argc >= 5)
        return talk(d, w, std::atol(argv[3]), std::atol(argv[4]));
    if (what == "click" && argc >= 5)
        return click(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
    if (what == "shot" && argc >= 4)
        return shot(d, w, argv[3]);
    if (what == "ping" && argc >= 5)
        return ping(d, w, std::atol(argv[3]), std::atol(argv[4]));
    std::fprintf(stderr, "rir5-xprobe: unknown command or too few arguments\n");
    return 2;
}
