/*
 * Imitates a window system in memory, so that window code can be driven and its pictures examined
 * without a display. The inject methods queue events under m_mutex, and pumpEvents later takes the
 * queue as one batch and hands it to the sink through deliver. m_natives is also the stacking
 * order, bottom first, with popups kept at the end. State such as the pointer, held keys and the
 * active window changes at the moment of injection, so it can be ahead of what the sink has heard.
 */
#include "platform/display/test_backend.h"

#include <algorithm>
#include <chrono>

namespace display {

namespace {
// Framed and plain windows are the window manager's to stack and activate; popups are not.
bool managed(NativeKind kind) {
    return kind != NativeKind::Borderless;
}
} // namespace

TestBackend::TestBackend(int screenWidth, int screenHeight)
    : m_screenWidth(screenWidth), m_screenHeight(screenHeight) {}

void TestBackend::setScreenSize(int width, int height) {
    // At least one pixel each way, so that screenPicture has something to paint on.
    m_screenWidth = std::max(1, width);
    m_screenHeight = std::max(1, height);
}

// fill runs at once, before makeEvent returns, so lambdas may capture locals and members by
// reference. It sets just the fields that deliver reads for this type.
template <class Fill> TestBackend::Event TestBackend::makeEvent(EventType type, Fill&& fill) {
    Event e;
    e.type = type;
    fill(e);
    return e;
}

void TestBackend::push(Event event) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(event));
    }
    // Notified after the lock is released, so the woken thread does not run straight into a held
    // mutex.
    m_wakeup.notify_all();
}

bool TestBackend::hasPendingEvents() const {
    std::lock_guard lock(m_mutex);
    // Actions not yet run count as pending, since a later pump will still run them.
    return !m_queue.empty() || !m_whileWaiting.empty();
}

// The action is held until a pump finds the queue empty. Each pump runs at most one, in the order
// they were added.
void TestBackend::injectWhileWaiting(std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_whileWaiting.push_back(std::move(action));
}

void TestBackend::injectMouseMove(int x, int y) {
    m_pointerX = x;
    m_pointerY = y;
    push(makeEvent(EventType::Move, [&](Event& e) {
        e.x = x;
        e.y = y;
    }));
}

void TestBackend::injectMouseButton(MouseButton button, Press press, int x, int y) {
    if (x != m_pointerX || y != m_pointerY) injectMouseMove(x, y);
    // A click into an inactive framed or plain window activates it first, as window managers do.
    if (press == Press::Down) {
        NativeId target = nativeAt(x, y);
        // The activation events are queued before the button, so the sink hears that the old
        // window lost the focus, that the new one gained it, and then the press. raiseNative
        // reorders m_natives, so n must not be used after it.
        if (const TestNative* n = native(target); n && managed(n->kind) && target != m_active) {
            raiseNative(target);
            activate(target);
        }
    }
    m_buttonsDown[int(button)] = press == Press::Down;
    push(makeEvent(EventType::Button, [&](Event& e) {
        e.x = x;
        e.y = y;
        e.button = button;
        e.press = press;
    }));
}

void TestBackend::injectMouseWheel(int delta, int x, int y) {
    push(makeEvent(EventType::Wheel, [&](Event& e) {
        e.x = x;
        e.y = y;
        e.value = delta;
    }));
}

void TestBackend::injectKey(int virtualKey, Press press, bool repeat) {
    // Codes outside 1 to 255 are still queued as events but have no slot to be tracked in.
    if (virtualKey > 0 && virtualKey < 256) m_keysDown[virtualKey] = press == Press::Down;
    push(makeEvent(EventType::Key, [&](Event& e) {
        e.value = virtualKey;
        e.press = press;
        e.flag = repeat;
    }));
}

void TestBackend::injectText(const std::string& utf8) {
    push(makeEvent(EventType::Text, [&](Event& e) { e.text = utf8; }));
}

void TestBackend::injectUserMove(NativeId id, const gdi::Rect& rect) {
    TestNative* n = find(id);
    if (!n) return;
    // The window moves at once and the sink hears of it with the next pump, as when a user drags
    // it. setNativeRect queues nothing, because there the caller made the change.
    n->rect = rect;
    push(makeEvent(EventType::NativeMoved, [&](Event& e) {
        e.id = id;
        e.rect = rect;
    }));
}

void TestBackend::injectCloseRequest(NativeId id) {
    push(makeEvent(EventType::Close, [&](Event& e) { e.id = id; }));
}

void TestBackend::injectQuit() {
    push(makeEvent(EventType::Quit, [](Event&) {}));
}

// The pointer holds only until m_natives is added to, erased from or reordered.
TestNative* TestBackend::find(NativeId id) {
    auto it =
        std::find_if(m_natives.begin(), m_natives.end(), [id](const TestNative& n) { return n.id == id; });
    return it == m_natives.end() ? nullptr : &*it;
}

const TestNative* TestBackend::native(NativeId id) const {
    return const_cast<TestBackend*>(this)->find(id);
}

std::vector<const TestNative*> TestBackend::natives() const {
    std::vector<const TestNative*> result;
    for (const TestNative& n : m_natives)
        result.push_back(&n);
    return result;
}

NativeId TestBackend::nativeAt(int x, int y) const {
    // Walks from the top of the stack down, so the first hit is the window a user would see at
    // that point.
    for (auto it = m_natives.rbegin(); it != m_natives.rend(); ++it)
        if (it->visible && it->rect.contains(x, y)) return it->id;
    return 0;
}

gdi::Surface TestBackend::screenPicture(gdi::Pixel background, const FrameDrawer& drawFrame) const {
    gdi::Surface screen(m_screenWidth, m_screenHeight, 32);
    std::fill(screen.pixels.begin(), screen.pixels.end(), background);
    // Paints from bottom to top, so higher windows cover lower ones, and a frame is drawn before
    // the content it surrounds.
    for (const TestNative& n : m_natives) {
        if (!n.visible) continue;
        if (drawFrame && n.kind == NativeKind::Framed) drawFrame(n, screen);
        // What a window never presented is black, as a fresh native window would show it.
        const gdi::Rect whole = n.rect.intersected(screen.bounds());
        for (int y = whole.top; y < whole.bottom; ++y)
            std::fill_n(screen.row(y) + whole.left, whole.width(), 0);
        // The picture may be larger or smaller than the window, and the window may reach past the
        // screen, so the copy is clipped to all three. A window at left = -10 starts at screen
        // column 0 and reads its picture from column 10.
        const gdi::Rect area =
            gdi::Rect{n.rect.left, n.rect.top, n.rect.left + n.picture.width, n.rect.top + n.picture.height}
                .intersected(n.rect)
                .intersected(screen.bounds());
        for (int y = area.top; y < area.bottom; ++y)
            std::copy_n(n.picture.row(y - n.rect.top) + (area.left - n.rect.left), area.width(),
                        screen.row(y) + area.left);
    }
    return screen;
}

int TestBackend::wakeCount() const {
    std::lock_guard lock(m_mutex);
    return m_wakeCount;
}

NativeId TestBackend::createNative(NativeKind kind, const gdi::Rect& rect, const std::string& titleUtf8) {
    TestNative n;
    // Ids are unique across the test displays of a process: a window left over from an earlier
    // test can never name a window of the next one.
    static NativeId nextId = 1;
    n.id = nextId++;
    n.kind = kind;
    n.rect = rect;
    n.title = titleUtf8;
    const NativeId id = n.id;
    m_natives.push_back(std::move(n));
    // The new window was added at the very top; a framed or plain one now drops below the popups.
    keepPopupsOnTop();
    return id;
}

void TestBackend::destroyNative(NativeId id) {
    if (m_active == id) m_active = 0; // a destroyed window's deactivation is USER's own business
    std::erase_if(m_natives, [id](const TestNative& n) { return n.id == id; });
    std::lock_guard lock(m_mutex);
    // Nothing may reach USER about a window that is gone.
    std::erase_if(m_queue, [id](const Event& e) { return e.id == id; });
}

void TestBackend::setNativeRect(NativeId id, const gdi::Rect& rect) {
    if (TestNative* n = find(id)) n->rect = rect;
}

void TestBackend::activate(NativeId id) {
    if (id == m_active) return;
    // The deactivation is built while m_active still names the old window. An id of 0 means no
    // window, so going to or from 0 queues a single event.
    if (m_active)
        push(makeEvent(EventType::Activated, [&](Event& e) {
            e.flag = false;
            e.id = m_active;
        }));
    m_active = id;
    if (id)
        push(makeEvent(EventType::Activated, [&](Event& e) {
            e.flag = true;
            e.id = id;
        }));
}

void TestBackend::showNative(NativeId id, bool visible) {
    TestNative* n = find(id);
    if (!n || n->visible == visible) return;
    n->visible = visible;
    // Popups appear and vanish without touching the activation. For other windows, showing
    // activates, and hiding the active one leaves none active.
    if (!managed(n->kind)) return;
    if (visible)
        activate(id);
    else if (m_active == id)
        activate(0);
}

void TestBackend::setNativeTitle(NativeId id, const std::string& titleUtf8) {
    if (TestNative* n = find(id)) n->title = titleUtf8;
}

void TestBackend::raiseNative(NativeId id) {
    auto it =
        std::find_if(m_natives.begin(), m_natives.end(), [id](const TestNative& n) { return n.id == id; });
    if (it == m_natives.end()) return;
    TestNative moved = std::move(*it);
    m_natives.erase(it);
    m_natives.push_back(std::move(moved));
    // As window managers do with transient windows: what the raised window owns comes along.
    for (std::size_t i = 0, n = m_natives.size(); i < n;) {
        // A moved window goes to the end, the next one slides into slot i, and n shrinks so that
        // moved windows are not visited again. With A and C owned by R, the order A B C R becomes
        // B C R A, then B R A C: owned windows end above R in their old order.
        if (ownedBy(m_natives[i], id)) {
            TestNative owned = std::move(m_natives[i]);
            m_natives.erase(m_natives.begin() + std::ptrdiff_t(i));
            m_natives.push_back(std::move(owned));
            --n;
        } else {
            ++i;
        }
    }
    keepPopupsOnTop();
}

// Follows the chain of owners, so indirect ownership counts too. It ends when an owner is not
// found, and the limit of 64 steps ends a chain that runs in a circle.
bool TestBackend::ownedBy(const TestNative& native, NativeId owner) const {
    const TestNative* n = &native;
    for (int guard = 0; n && n->owner && guard < 64; ++guard) {
        if (n->owner == owner) return true;
        const NativeId next = n->owner;
        n = nullptr;
        for (const TestNative& candidate : m_natives)
            if (candidate.id == next) n = &candidate;
    }
    return false;
}

void TestBackend::keepPopupsOnTop() {
    // The partition has to be stable, because the order within each group is the stacking order
    // that raiseNative set up.
    std::stable_partition(m_natives.begin(), m_natives.end(),
                          [](const TestNative& n) { return managed(n.kind); });
}

void TestBackend::setNativeFrameControls(NativeId id, const FrameControls& controls) {
    if (TestNative* n = find(id)) n->controls = controls;
}

void TestBackend::setNativeOwner(NativeId id, NativeId owner) {
    if (TestNative* n = find(id)) n->owner = owner;
}

void TestBackend::present(NativeId id, const gdi::Surface& surface, const gdi::Region& dirty) {
    TestNative* n = find(id);
    if (!n) return;
    gdi::Surface& picture = n->picture;
    if (picture.width != surface.width || picture.height != surface.height) {
        // A resized surface: what was not presented yet is unknown, shown as black.
        picture = gdi::Surface(surface.width, surface.height, 32);
    }
    // Only the dirty parts are taken over; the rest of picture keeps what earlier calls put there,
    // so a part left out of dirty shows up as stale in the picture.
    for (const gdi::Rect& area : dirty.rects()) {
        const gdi::Rect r = area.intersected(surface.bounds());
        for (int y = r.top; y < r.bottom; ++y)
            std::copy_n(surface.row(y) + r.left, r.width(), picture.row(y) + r.left);
    }
    ++n->presentCount;
}

void TestBackend::pumpEvents(EventSink& sink, int timeoutMs) {
    std::function<void()> action;
    {
        std::lock_guard lock(m_mutex);
        // Runs an action only when there is nothing to deliver, which is when a real backend would
        // be waiting.
        if (m_queue.empty() && !m_whileWaiting.empty()) {
            action = std::move(m_whileWaiting.front());
            m_whileWaiting.pop_front();
        }
    }
    if (action) action(); // it injects under the lock itself
    std::unique_lock lock(m_mutex);
    // m_woken is tested before waiting, so a wake that came before this pump is not lost. With
    // m_neverSleep set, an empty queue returns at once whatever the timeout.
    if (m_queue.empty() && timeoutMs != 0 && !m_neverSleep && !m_woken) {
        auto ready = [this] { return !m_queue.empty() || m_woken; };
        if (timeoutMs < 0)
            m_wakeup.wait(lock, ready);
        else
            m_wakeup.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    m_woken = false;
    // Events that USER's handling injects (a show that activates) wait for the next pump, as
    // they would in a real window system.
    std::deque<Event> events;
    events.swap(m_queue);
    // Released before delivery, because handlers may inject events or destroy windows, and both
    // take the lock.
    lock.unlock();
    for (const Event& e : events)
        deliver(e, sink);
}

void TestBackend::deliver(const Event& e, EventSink& sink) {
    switch (e.type) {
    case EventType::Move: sink.mouseMove(e.x, e.y); break;
    case EventType::Button: sink.mouseButton(e.button, e.press, e.x, e.y); break;
    case EventType::Wheel: sink.mouseWheel(e.value, e.x, e.y); break;
    case EventType::Key: sink.key(e.value, e.press, e.flag); break;
    case EventType::Text: sink.text(e.text); break;
    case EventType::NativeMoved:
        // destroyNative clears only m_queue, and this batch has already left it. A window
        // destroyed by an earlier event of the batch is caught by looking it up again here.
        if (find(e.id)) sink.nativeMoved(e.id, e.rect);
        break;
    case EventType::Close:
        if (find(e.id)) sink.nativeCloseRequested(e.id);
        break;
    case EventType::Activated:
        if (find(e.id)) sink.nativeActivated(e.id, e.flag);
        break;
    case EventType::Quit: sink.quitRequested(); break;
    }
}

void TestBackend::wake() {
    {
        std::lock_guard lock(m_mutex);
        ++m_wakeCount;
        // The flag lets a waiting pump return although the queue is still empty; a notification
        // alone would fail its ready test.
        m_woken = true;
    }
    m_wakeup.notify_all();
}

void TestBackend::warpMouse(int x, int y) {
    // A warp to the present place queues nothing; any other is reported to the sink as a move.
    if (x == m_pointerX && y == m_pointerY) return;
    injectMouseMove(x, y);
}

// Answers from the state set at injection, so a key counts as down even before its event has been
// pumped.
bool TestBackend::asyncKeyDown(int virtualKey) {
    switch (virtualKey) {
    case 0x01: return m_buttonsDown[int(MouseButton::Left)];
    case 0x02: return m_buttonsDown[int(MouseButton::Right)];
    case 0x04: return m_buttonsDown[int(MouseButton::Middle)];
    default: return virtualKey > 0 && virtualKey < 256 && m_keysDown[virtualKey];
    }
}

} // namespace display
