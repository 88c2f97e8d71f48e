// Painting: update regions, WM_PAINT and WM_ERASEBKGND, window DCs with their clipping.
//
// Child windows draw straight into their top-level window's surface, clipped to their visible
// area (WS_CLIPCHILDREN takes the children out of a parent's DCs, WS_CLIPSIBLINGS the siblings
// above). Update regions merge; WM_PAINT comes from the queue when it has nothing else, parents
// before children and, among siblings, the bottom one first with WS_EX_TRANSPARENT ones last, so
// that what lies above is drawn after what lies below. Every DC records what it may have touched
// in the top-level window's dirty area, which reaches the screen once per frame.
#include <algorithm>

#include "platform/common/debug_log.h"
#include "platform/gdi.h"
#include "platform/user/window_internal.h"

namespace user {

namespace {

gdi::Rect clientBounds(const Window& w) { return {0, 0, w.client.width(), w.client.height()}; }

// Redraw switched off on a window also silences its descendants, because the walk climbs through
// the parents. It ends at the first window that is not a child, so an owner's setting does not
// count.
bool redrawSuppressed(const Window& window) {
    for (const Window* w = &window; w; w = w->isChild() ? windowOrNull(w->parent) : nullptr)
        if (w->redrawOff) return true;
    return false;
}

// Client coordinates of `w` to surface coordinates.
void clientToSurfaceOffset(const Window& w, int& dx, int& dy) {
    const Window& top = topLevelOf(const_cast<Window&>(w));
    int sx, sy;
    surfaceOrigin(top, sx, sy);
    // Both origins are in screen coordinates, so their difference is the offset within the
    // surface: a client area at screen x 130 in a surface that starts at x 100 gives dx 30.
    gdi::Rect c = clientRectOnScreen(w);
    dx = c.left - sx;
    dy = c.top - sy;
}

// A window can be due without any update area: `internalPaint` asks for a bare WM_PAINT, and
// `frameDirty` alone leads to WM_NCPAINT instead.
bool needsPaint(const Window& w) { return !w.update.empty() || w.internalPaint || w.frameDirty; }

Window* searchPaint(Window& w) {
    // A hidden or minimized window ends the search for its whole subtree; what is pending below it
    // stays pending.
    if (!(w.style & WS_VISIBLE) || w.minimized) return nullptr;
    if (needsPaint(w)) return &w;
    // Bottom of the z-order first; transparent windows after all their siblings.
    for (int pass = 0; pass < 2; ++pass)
        for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
            Window* c = windowOrNull(*it);
            // Pass 0 skips the WS_EX_TRANSPARENT children and pass 1 skips all the others, so each
            // child is searched once.
            if (!c || ((c->exStyle & WS_EX_TRANSPARENT) != 0) != (pass == 1)) continue;
            if (Window* found = searchPaint(*c)) return found;
        }
    return nullptr;
}

// The area is in client coordinates of `w`. Just the part added to the window's own update region
// is clipped; the children receive the unclipped area, shifted to their origin.
void invalidateTree(Window& w, const gdi::Region& area, bool erase, bool children) {
    gdi::Region clipped = area;
    clipped.intersect(clientBounds(w));
    if (!clipped.empty()) {
        w.update.unite(clipped);
        // The flag is set here but not cleared, so an invalidation without erase that merges with
        // an earlier one keeps the erase already owed.
        if (erase) w.erasePending = true;
    }
    if (!children) return;
    for (HWND child : w.children) {
        Window* c = windowOrNull(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        gdi::Region inChild = area;
        // A child's `rect` is relative to the parent's client area and its `client` to its own
        // corner, so both are taken off: a child at left 10 with a client offset of 2 shifts the
        // area by -12.
        inChild.translate(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
        // The child's frame lies under the area too.
        gdi::Region frameArea = area;
        frameArea.translate(-c->rect.left, -c->rect.top);
        // A child whose client area fills its whole window has no frame to paint, so it is left
        // unmarked.
        if (frameArea.intersects({0, 0, c->rect.width(), c->rect.height()}) &&
            !(c->client == gdi::Rect{0, 0, c->rect.width(), c->rect.height()}))
            c->frameDirty = true;
        // A child with WS_CLIPCHILDREN is invalidated itself, but the descent stops there and its
        // own children keep their state.
        invalidateTree(*c, inChild, erase, !(c->style & WS_CLIPCHILDREN));
    }
}

// A null area validates everything. Unlike invalidateTree, the descent also enters hidden children
// and those with WS_CLIPCHILDREN.
void validateTree(Window& w, const gdi::Region* area, bool children) {
    if (area) w.update.subtract(*area);
    else w.update.clear();
    // The erase stays owed while part of the update region remains, so validating one corner does
    // not cancel it for the rest.
    if (w.update.empty()) w.erasePending = false;
    if (!children) return;
    for (HWND child : w.children)
        if (Window* c = windowOrNull(child)) {
            if (area) {
                gdi::Region inChild = *area;
                inChild.translate(-(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
                validateTree(*c, &inChild, true);
            } else {
                validateTree(*c, nullptr, true);
            }
        }
}

gdi::Region regionFromRect(const Window& w, const RECT* rect) {
    if (!rect) return gdi::Region(clientBounds(w));
    return gdi::Region(gdi::Rect{rect->left, rect->top, rect->right, rect->bottom});
}

} // namespace

void invalidate(Window& w, const gdi::Region& clientArea, bool erase, bool children) {
    // An invalidation that arrives while the window is hidden or its redraw is off is dropped, not
    // stored. Whoever makes the window visible has to invalidate it again, as SetWindowPos does.
    if (!visibleChain(w) || redrawSuppressed(w)) return;
    invalidateTree(w, clientArea, erase, children);
}

void invalidateFrame(Window& w) {
    if (!(w.client == gdi::Rect{0, 0, w.rect.width(), w.rect.height()})) w.frameDirty = true;
}

// Takes the screen rectangle the child used to cover and turns it into client coordinates of the
// parent, so the caller must save that rectangle before changing the geometry.
void exposeParentArea(Window& window, const gdi::Rect& screenArea) {
    Window* parent = windowOrNull(window.parent);
    if (!parent || !window.isChild()) return;
    gdi::Rect c = clientRectOnScreen(*parent);
    gdi::Region area(screenArea.translated(-c.left, -c.top));
    if (!visibleChain(*parent) || redrawSuppressed(*parent)) return;
    // The parent's region is extended directly, without invalidateTree, so that the loop below can
    // choose the children and leave out the window that moved.
    parent->update.unite([&] {
        gdi::Region r = area;
        r.intersect(clientBounds(*parent));
        return r;
    }());
    parent->erasePending = true;
    // The siblings under the vacated area show through again.
    for (HWND sibling : parent->children) {
        Window* s = windowOrNull(sibling);
        if (!s || s == &window || !(s->style & WS_VISIBLE)) continue;
        gdi::Region inSibling = area;
        inSibling.translate(-(s->rect.left + s->client.left), -(s->rect.top + s->client.top));
        invalidateTree(*s, inSibling, true, true);
        gdi::Region frameArea = area;
        frameArea.translate(-s->rect.left, -s->rect.top);
        if (frameArea.intersects({0, 0, s->rect.width(), s->rect.height()})) invalidateFrame(*s);
    }
}

// Returns a single window per call. The search starts afresh each time, because a paint handler
// may have changed the tree or invalidated something else.
Window* nextWindowToPaint() {
    for (HWND h : topLevelWindows())
        if (Window* w = windowOrNull(h))
            if (Window* found = searchPaint(*w)) return found;
    return nullptr;
}

void sendNcPaint(Window& w) {
    // The flag is cleared before the message goes out, so a frame invalidated again by the handler
    // stays marked.
    w.frameDirty = false;
    send(w, WM_NCPAINT, 1, 0);
}

void forgetPainting(Window& w) {
    w.update.clear();
    w.dirty.clear();
}

// The dirty area is kept on the top-level window, since its surface holds the pixels.
// `surfaceArea` must already be in surface coordinates, whichever descendant is passed.
void addDirty(Window& window, const gdi::Region& surfaceArea) {
    Window& top = topLevelOf(window);
    top.dirty.unite(surfaceArea);
}

void paintPendingWindows() {
    // The bound ends the loop even if handlers keep invalidating windows on every round.
    for (int guard = 0; guard < 100000; ++guard) {
        Window* w = nextWindowToPaint();
        if (!w) return;
        HWND hwnd = w->hwnd;
        // Just the frame is due. The `continue` skips the clearing below, so an area invalidated
        // during WM_NCPAINT is still found by the next search.
        if (w->update.empty() && !w->internalPaint) {
            sendNcPaint(*w);
            continue;
        }
        send(*w, WM_PAINT, 0, 0);
        // A window that does not validate itself would be painted for ever here.
        if (Window* again = windowOrNull(hwnd)) {
            // `frameDirty` is not reset with the others; a frame that is still due is found by the
            // next search and gets its WM_NCPAINT.
            again->update.clear();
            again->internalPaint = false;
            again->erasePending = false;
        }
    }
}

HDC windowDC(HWND hwnd, DcArea area) {
    if (!hwnd || isDesktop(hwnd)) {
        if (area == DcArea::Client || isDesktop(hwnd) || !hwnd) return CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    Window* w = findWindow(hwnd);
    if (!w) return HDC();
    Window& top = topLevelOf(*w);
    if (!top.surface) return HDC();
    int sx, sy;
    surfaceOrigin(top, sx, sy);
    gdi::Rect r = area == DcArea::Client ? clientRectOnScreen(*w) : windowRectOnScreen(*w);
    // The region starts out empty, so with redraw off the caller still gets a valid DC, but one
    // whose visible area lets nothing through.
    gdi::Region visible;
    if (!redrawSuppressed(*w)) {
        // With CS_PARENTDC the child's DC keeps the child's own origin but takes the parent's
        // visible region, so drawing may run past the child's edges.
        if (area == DcArea::Client && w->isChild() && (w->windowClass->style & CS_PARENTDC)) {
            if (Window* parent = windowOrNull(w->parent)) visible = visibleRegion(*parent, DcArea::Client);
        } else {
            visible = visibleRegion(*w, area);
        }
    }
    HDC dc = gdi::createSurfaceDC(gdi::DcKind::Window, top.surface.get(), r.left - sx, r.top - sy, visible, hwnd);
    // The area is recorded when the DC is made, before anything is drawn. It is the whole visible
    // region, even if BeginPaint narrows the DC afterwards.
    addDirty(*w, visible);
    return dc;
}

// What DefWindowProc does with WM_ERASEBKGND: fill the client area with the class brush.
LRESULT defEraseBackground(Window& w, HDC dc) {
    HBRUSH brush = resolveClassBrush(w.windowClass->background);
    // Without a class brush the result is 0, which BeginPaint passes on as `fErase` TRUE: the
    // background is left to the window's own painting.
    if (!brush) return 0;
    RECT r{0, 0, SHORT(w.client.width()), SHORT(w.client.height())};
    FillRect(dc, &r, brush);
    return 1;
}

} // namespace user

using namespace user;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    Window* w = findWindow(hwnd);
    if (!w || !paint) return HDC();
    // EndPaint calls the counterpart, showCaretAfterPaint, so the two functions have to be used as
    // a pair.
    hideCaretForPaint(*w);
    if (w->frameDirty) sendNcPaint(*w);
    // The WM_NCPAINT handler may have destroyed the window, and `w` must not be used in that case.
    if (!IsWindow(hwnd)) return HDC();

    // The region is copied and the pending state cleared before WM_ERASEBKGND is sent, so an area
    // that its handler invalidates starts a new update region.
    gdi::Region update = w->update;
    update.intersect(clientBounds(*w));
    bool erase = w->erasePending;
    w->update.clear();
    w->erasePending = false;
    w->internalPaint = false;

    HDC dc = GetDC(hwnd);
    if (gdi::DeviceContext* context = gdi::findDC(dc)) {
        int dx, dy;
        clientToSurfaceOffset(*w, dx, dy);
        gdi::Region clip = update;
        clip.translate(dx, dy);
        // GetDC gave the full visible area. Intersecting it with the update region, moved to
        // surface coordinates, keeps drawing within what was invalid.
        context->visible.intersect(clip);
    }
    paint->hdc = dc;
    gdi::Rect bounds = update.bounds();
    // `rcPaint` is the bounding box in client coordinates. Two separate strips give one rectangle
    // around both, while the DC stays clipped to the strips themselves.
    paint->rcPaint = {SHORT(bounds.left), SHORT(bounds.top), SHORT(bounds.right), SHORT(bounds.bottom)};
    paint->fErase = TRUE;
    // `fErase` tells the caller whether the background is still to be drawn: TRUE if the handler
    // returned 0, FALSE if it returned anything else or if no erase was owed.
    if (erase && !update.empty()) paint->fErase = send(*w, WM_ERASEBKGND, WPARAM(dc.value()), 0) ? FALSE : TRUE;
    else if (!erase) paint->fErase = FALSE;
    return dc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint) ReleaseDC(hwnd, paint->hdc);
    if (Window* w = windowOrNull(hwnd)) showCaretAfterPaint(*w);
}

HDC GetDC(HWND hwnd) { return windowDC(hwnd, DcArea::Client); }

int ReleaseDC(HWND, HDC dc) {
    gdi::DeviceContext* context = gdi::findDC(dc);
    // A DC of another kind is refused with 0 and stays alive, since this call would otherwise
    // delete it.
    if (!context || (context->kind != gdi::DcKind::Window && context->kind != gdi::DcKind::Display)) return 0;
    return DeleteDC(dc) ? 1 : 0;
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    RedrawWindow(hwnd, rect, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

// RDW_NOCHILDREN keeps the children's update regions, so validating a parent does not cancel
// painting its controls still owe.
void ValidateRect(HWND hwnd, const RECT* rect) { RedrawWindow(hwnd, rect, HRGN(), RDW_VALIDATE | RDW_NOCHILDREN); }
void ValidateRgn(HWND hwnd, HRGN region) { RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN); }

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN regionHandle, UINT flags) {
    if (!hwnd || isDesktop(hwnd)) {
        // The list is copied because the calls can send paint messages, whose handlers may create
        // or destroy top-level windows. The caller's rectangle and region are not passed on: each
        // window is treated as a whole.
        std::vector<HWND> tops = topLevelWindows();
        for (HWND t : tops) RedrawWindow(t, nullptr, HRGN(), flags | RDW_ALLCHILDREN | RDW_FRAME);
        return TRUE;
    }
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    gdi::Region area = regionFromRect(*w, rect);
    if (regionHandle) {
        gdi::RegionObject* r = gdi::findRegion(regionHandle);
        if (!r) return FALSE;
        // A region handle takes precedence over the rectangle, which is ignored when both are
        // given.
        area = r->region;
    }
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither, the children are included unless the
    // window has WS_CLIPCHILDREN.
    bool children = (flags & RDW_ALLCHILDREN) ? true : (flags & RDW_NOCHILDREN) ? false : !(w->style & WS_CLIPCHILDREN);
    if (flags & RDW_INVALIDATE) {
        invalidate(*w, area, (flags & RDW_ERASE) != 0, children);
        if ((flags & RDW_FRAME) && visibleChain(*w)) invalidateFrame(*w);
        if ((flags & RDW_INTERNALPAINT) && visibleChain(*w)) w->internalPaint = true;
    }
    if (flags & RDW_VALIDATE) {
        // With neither rectangle nor region, null is passed, so the whole update region is cleared
        // and not just its overlap with the client area.
        validateTree(*w, (rect || regionHandle) ? &area : nullptr, children);
        if (flags & RDW_NOERASE) w->erasePending = false;
        if (flags & RDW_NOFRAME) w->frameDirty = false;
        if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        UpdateWindow(hwnd);
        if (children && IsWindow(hwnd)) {
            // UpdateWindow has run handlers by now, so the window is checked and its child list
            // copied. The children get RDW_UPDATENOW without RDW_INVALIDATE: they paint what is
            // pending and nothing more.
            std::vector<HWND> list = w->children;
            for (HWND c : list)
                if (IsWindow(c)) RedrawWindow(c, nullptr, HRGN(), RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}

void UpdateWindow(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !visibleChain(*w)) return;
    // WM_NCPAINT is sent from here when the frame alone is due; otherwise BeginPaint sends it
    // while handling WM_PAINT.
    if (w->frameDirty && w->update.empty() && !w->internalPaint) sendNcPaint(*w);
    if (IsWindow(hwnd) && (!w->update.empty() || w->internalPaint)) send(*w, WM_PAINT, 0, 0);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    Window* w = findWindow(hwnd);
    if (!w) return FALSE;
    gdi::Rect b = w->update.bounds();
    if (rect) *rect = {SHORT(b.left), SHORT(b.top), SHORT(b.right), SHORT(b.bottom)};
    if (erase && w->erasePending && !w->update.empty()) {
        // Clearing the flag first means a later BeginPaint does not erase the same area again. The
        // update region itself stays, so WM_PAINT is still due.
        w->erasePending = false;
        HDC dc = GetDC(hwnd);
        if (gdi::DeviceContext* context = gdi::findDC(dc)) {
            int dx, dy;
            clientToSurfaceOffset(*w, dx, dy);
            gdi::Region clip = w->update;
            clip.translate(dx, dy);
            context->visible.intersect(clip);
        }
        send(*w, WM_ERASEBKGND, WPARAM(dc.value()), 0);
        ReleaseDC(hwnd, dc);
    }
    return w->update.empty() ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = findWindow(hwnd);
    gdi::RegionObject* r = gdi::findRegion(region);
    if (!w || !r) return ERROR;
    r->region = w->update;
    // Region and complexity are taken before GetUpdateRect, which may send WM_ERASEBKGND and so
    // let a handler change the update region.
    int complexity = r->region.complexity();
    GetUpdateRect(hwnd, nullptr, erase);
    return complexity;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    Window* w = findWindow(hwnd);
    if (!w) return;
    // The children move with the contents when the whole client area scrolls.
    if (!scrollRect) {
        // SetWindowPos sends messages that may change the child list, so a copy is walked and each
        // handle is looked up again.
        std::vector<HWND> list = w->children;
        for (HWND c : list)
            if (Window* child = windowOrNull(c))
                SetWindowPos(c, HWND(), child->rect.left + dx, child->rect.top + dy, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // FIXME: copy the pixels that stay visible instead of repainting the whole area.
    gdi::Rect area = scrollRect ? gdi::Rect{scrollRect->left, scrollRect->top, scrollRect->right, scrollRect->bottom}
                                : clientBounds(*w);
    if (clipRect) area = area.intersected({clipRect->left, clipRect->top, clipRect->right, clipRect->bottom});
    // The children are left out here; those moved above were already repainted by SetWindowPos.
    invalidate(*w, gdi::Region(area), true, false);
}

HBRUSH GetControlBrush(HWND hwnd, HDC dc, UINT type) {
    Window* w = findWindow(hwnd);
    if (!w) return HBRUSH();
    // A child asks its parent and a top-level window its owner. The control's handle travels in
    // the low word of lParam and `type` in the high word.
    HWND parent = w->isChild() ? w->parent : w->owner;
    if (!parent) return HBRUSH(DefWindowProc(hwnd, WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), WORD(type))));
    return HBRUSH(WORD(SendMessage(parent, WM_CTLCOLOR, WPARAM(dc.value()), MAKELPARAM(hwnd.value(), WORD(type)))));
}
